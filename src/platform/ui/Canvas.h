// The root of a UI tree: while enabled, its graphics are drawn (after the world) and can be hit.
//
// Root canvases (no canvas above them) are drawn in order of SortOrder, then hierarchy order;
// a nested canvas is drawn where it sits in its parent's tree, and disabling it hides its
// subtree. A root canvas fills the screen: its Transform is placed at the origin and scaled by
// ScaleFactor (the CanvasScaler's, or 1), so its rectangle is Screen / ScaleFactor canvas units.
#pragma once

#include "platform/scene/Behaviour.h"

#include <glm/vec2.hpp>
#include <vector>

namespace wf {

enum class CanvasRenderMode { ScreenSpaceOverlay };

class Canvas : public Behaviour {
public:
    int SortOrder = 0;
    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;

    // A canvas made or destroyed changes which canvas is a root, so every kept UI rectangle goes.
    Canvas();
    ~Canvas() override;

    // True when no canvas (enabled or not) is above this one.
    bool IsRootCanvas() const;
    // The root canvas of this canvas's tree (this one when it is a root).
    Canvas& RootCanvas();
    // Canvas units to screen pixels: the root's CanvasScaler factor, 1 without a scaler.
    float ScaleFactor() const;
    // The root canvas's size in canvas units.
    glm::vec2 CanvasSize() const;

    // Places the root canvas on the screen and lays out what may have moved in its tree since the
    // last time (a nested canvas does this for its root): the whole tree after a change that
    // forgot every kept rectangle (the screen, the canvas's size, the hierarchy, a rect transform
    // made or destroyed) or after the canvas was off; else only the marked elements and what is
    // below them (see RectTransform), which in a frame where no UI element changed is nothing.
    void UpdateLayout();

    // Enabled root canvases in drawing order, each laid out.
    static std::vector<Canvas*> RootCanvasesInOrder();
    // The drawable size in pixels (1080 x 1920 when no engine runs).
    static glm::vec2 ScreenSize();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    // Root canvases lay themselves out late in every frame, so Transforms read by game code in
    // the next frame are in place even where nothing drew or raycast.
    void OnLateUpdate() override;

private:
    // What the last layout of this root canvas's tree saw: the whole tree is placed again when
    // every kept rectangle was forgotten or the hierarchy changed since.
    bool _laidOut = false;
    unsigned _laidOutEpoch = 0;
    unsigned _laidOutHierarchy = 0;
};

} // namespace wf
