// Where a UI element is inside its parent's rectangle: anchors, pivot, anchored position and
// size delta (or, equivalently, offsets from the anchors). A behaviour beside the Transform.
//
// Units are canvas units: the root canvas is Screen / ScaleFactor units wide and tall, with its
// origin at the bottom-left corner, and its Transform scales canvas units to screen pixels. Every
// element's rectangle is in its own local space with the pivot at the origin; the layout writes
// the pivot's place into the Transform's local x and y (z, rotation and scale stay the owner's),
// so the Transform's world space of any UI element is screen pixels.
//
// The layout is applied to the element itself when a property changes, and by the canvas before
// each frame's drawing and each raycast to whatever may have moved since: so parents that changed
// size move their children before they are seen.
//
// A rectangle is computed once and kept: a property that changes its shape (anchors, pivot, size)
// forgets the kept rectangles of this element and everything below it, and a change of the
// hierarchy, of the screen or of the root canvas's size, or a rect transform or canvas made or
// destroyed, forgets them all. The anchored position moves the element inside its parent and
// changes no rectangle. Placing works the same way: an element whose shape changed, or that came
// back on, is marked, and the canvas places again only the marked elements and what is below them;
// whatever forgets every rectangle has the canvas place its whole tree. A frame in which no UI
// element changed places nothing.
#pragma once

#include "platform/scene/Behaviour.h"

#include <array>
#include <glm/vec2.hpp>
#include <vector>

namespace wf {

class SceneObject;

// An axis-aligned rectangle, edges included.
struct UiRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

class RectTransform : public Behaviour {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(SceneObject& object);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    // Lower-left corner of the rectangle relative to the lower-left anchor.
    glm::vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    // Upper-right corner relative to the upper-right anchor.
    glm::vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot); }

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    // Keep the other corner where it is.
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Anchors at both corners of the parent and zero offsets: the element covers its parent.
    void Stretch();
    // Both anchors at the point, pivot there too, and the given size.
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 anchoredPosition = glm::vec2(0.0f));

    RectTransform();
    ~RectTransform() override;

    // The rectangle in local space (the pivot at the origin), from the parents.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // The parent's rectangle in the parent's local space; the screen in canvas units for an
    // element under no canvas.
    UiRect ParentRect() const;
    // Where the pivot sits in the parent's local space.
    glm::vec2 PivotInParent() const;

    // The four corners on screen (pixels): bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> ScreenCorners() const;
    // The screen point in this element's local space.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // Writes the pivot's place into the Transform's local x and y.
    void ApplyLayout();

    // Every kept rectangle is computed again when next asked (a canvas or its scaler was made,
    // destroyed or changed).
    static void ForgetAllRects();
    // Changes whenever every kept rectangle is forgotten (the screen is read first, so a new screen
    // shows here): a canvas that laid its tree out at another epoch places all of it again.
    static unsigned RectEpoch();
    // Elements to be placed again, each with everything active below it, in the next layout of
    // their root canvas: the canvas takes them (and leaves the ones of other enabled canvases).
    static std::vector<RectTransform*>& Marked();
    // Done with the mark: it is placed, or its canvas will place its whole tree.
    void Unmark() { _marked = false; }

protected:
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    // Keeps the rectangle current; the root canvas's is read from the canvas each time.
    const UiRect& CurrentRect() const;
    // This element's and every kept rectangle below it are computed again when next asked.
    void ForgetRectsBelow();
    // Sets a property of the shape: a new value forgets the kept rectangles below and marks this
    // element to be placed again with everything below it. The caller applies the layout.
    void Set(glm::vec2& field, glm::vec2 v);
    // Its placement and everything below it may have changed.
    void Mark();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};

    mutable UiRect _rect;
    mutable bool _rectKept = false;
    mutable bool _isRootCanvas = false;
    mutable unsigned _rectEpoch = 0;     // the epoch of ForgetAllRects it was computed in
    mutable unsigned _rectHierarchy = 0; // Transform::HierarchyVersion() then
    bool _marked = false;                // in Marked()
};

} // namespace wf
