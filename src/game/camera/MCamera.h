// MCamera: the manager of the orthographic map camera.
//
// Pans the map with one-finger drags on the input catcher, zooms it with two-finger pinches and the
// mouse wheel, keeps the view inside a world rectangle, moves and zooms smoothly on request (ending
// a move with OnMoveEnded), recomputes every frame the culling rectangle the instanced renderer
// tests against, and publishes the zoom to the shaders as "_Scale".
//
// Observes the main and UI cameras and the input catcher (scene objects), and resolves the city
// upgrade popup whenever it needs it (the popup provides ICityUpgradePopup while it is there); owns the
// running smooth move and zoom and the triggers it put on the input catcher.
#pragma once

#include "framework/core/Manager.h"
#include "framework/core/Needs.h"
#include "game/ports/ICityUpgradePopup.h"
#include "platform/async/FrameRoutine.h"
#include "platform/input/PointerEventData.h"
#include "platform/reactive/Signal.h"
#include "platform/render/OrthographicCamera.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace wf {

class CameraBehaviour;
class Transform;
class Triggerable;

// The designers' values of the map camera, set on the manager before its object is enabled.
struct MCameraSettings {
    CameraBehaviour* MainCamera = nullptr;
    // The full-screen surface behind the map; its drag, click and scroll triggers are the camera's.
    Triggerable* InputCatcher = nullptr;
    // Smallest (x) and largest (y) orthographic size: half the view height in world units.
    glm::vec2 MinMaxSize{3.0f, 14.0f};
    // Pan factor at the smallest size; negative makes the map follow the finger (-2 x MinMaxSize.x
    // keeps the touched point under the finger).
    float PanSpeed = 1.0f;
    // World units of size per unit of pinch ratio change.
    float ZoomSpeed = 1.0f;
    // The view stays inside this world rectangle.
    ViewRect CameraBoundsRect{{-10.0f, -10.0f}, {10.0f, 10.0f}};
    // Extra culling width and height, as fractions of the half view width and height.
    float CullingBoundsWidthExtension = 0.3f;
    float CullingBoundsHeightExtension = 0.1f;
    // Pinch ratio change of one mouse-wheel notch (positive notches zoom in).
    float ScrollZoomStep = 0.1f;
};

class MCamera : public Manager<MCamera> {
public:
    // The shader value id of "_Scale".
    static const int SCALE;
    // Largest orthographic size published as "_Scale".
    static constexpr float MaxShaderScale = 14.0f;
    // The camera's z while it moves smoothly (it looks along +z at the map plane z 0).
    static constexpr float CameraZ = -10.0f;
    // The smallest tap target a framing keeps, in window points.
    static constexpr float MinTapPoints = 44.0f;
    // World units kept round what a framing must show, and the shares of the view's height the
    // top panel and the bottom edge's buttons take.
    static constexpr float FrameMargin = 0.6f;
    static constexpr float FrameTopShare = 0.12f;
    static constexpr float FrameBottomShare = 0.04f;

    // A smooth move has finished (not raised for a move cut short by another request).
    Signal<> OnMoveEnded;
    // The camera of the UI layer, for placing UI over world points (designer-set; may be null).
    CameraBehaviour* UiCamera = nullptr;

    // Takes the designers' values; call before the object is enabled. Throws std::invalid_argument
    // naming "minMaxSize" unless 0 < x <= y, "cameraBoundsRect" when its min exceeds its max.
    void Configure(const MCameraSettings& settings);
    const MCameraSettings& Settings() const { return _settings; }

    // The map camera (null when the designers left it out).
    CameraBehaviour* MainCamera() const { return _settings.MainCamera; }
    // The map camera's transform (move this, not the camera). Requires a main camera.
    Transform& CamTrans();

    // The culling rectangle of this frame (world x and y, edges included).
    glm::vec2 CamMinCullingBound() const { return _cullingBounds.Min; }
    glm::vec2 CamMaxCullingBound() const { return _cullingBounds.Max; }
    const ViewRect& CullingBounds() const { return _cullingBounds; }

    // Whether any of box could be on the screen before a short animation (a second or so) ends:
    // it meets the view the camera would have at its largest size, widened by that view's size
    // on every side. What lies beyond may skip a look's animation the player could not see (a
    // large map's far cities and roads appearing at launch). True without a main camera.
    bool MayShowSoon(const ViewRect& box) const;

    // A tap on empty map: closes the city upgrade popup.
    void HandleTapGesture();
    // A drag on empty map: closes the popup and pans by the event's delta (screen pixels), covering
    // the same share of the view at every zoom, then clamps into the bounds.
    void HandlePanGesture(const PointerEventData& event);
    // A pinch step: deltaScale is this frame's finger distance over the last one's; above 1 zooms
    // in. The size stays within MinMaxSize and the position is clamped again.
    void HandleZoomGesture(float deltaScale);
    // p moved so the view at the current size lies inside the bounds; where the view is larger
    // than the bounds the right (top) edge wins. z is kept.
    glm::vec3 ClampPositionInBounds(glm::vec3 p) const;
    // Recomputes the culling rectangle around the camera at the current size.
    void CalculateCullingBounds();

    // Stops a running move or zoom where it is and moves to target (clamped) over duration seconds.
    void MoveSmoothlyTo(glm::vec3 target, float duration);
    // As MoveSmoothlyTo, zooming to camSize at the same time. Throws std::invalid_argument naming
    // "camSize" unless it is above 0.
    void MoveAndZoomSmoothlyTo(glm::vec3 target, float camSize, float duration);
    // Moves the least distance that lets the upgrade popup, drawn above target, fit inside its limit
    // zone (without a popup: that target is inside the view), then as MoveSmoothlyTo.
    void MoveSmoothlyToUpgrade(glm::vec3 target, float duration);
    // The camera's centre and size that show every point of reach on this screen with a margin,
    // clear of the top panel, at no larger a size than designSize or than the size that keeps a
    // tap area of tapRadius world units MinTapPoints across, unless reach needs more (then reach
    // wins).
    std::pair<glm::vec3, float> FrameToReach(const ViewRect& reach, float designSize, float tapRadius) const;
    // The view's centre moved the least along each axis so that no box is cut by the view's edge
    // (each lies wholly inside or wholly outside) while keep stays inside; where no such move
    // exists along an axis, that axis stays.
    glm::vec3 ClearOfEdges(glm::vec3 centre, float size, const std::vector<ViewRect>& boxes,
                           const ViewRect& keep) const;
    // Whether a view of that centre and size shows all of reach below the top panel's share.
    bool Shows(glm::vec3 centre, float size, const ViewRect& reach) const;
    // The largest size at which a tap area of tapRadius world units is MinTapPoints across.
    float TapSize(float tapRadius) const;
    // The upgrade popup has closed: when the camera moved to make room for it and the player has
    // not panned or zoomed since, it goes back where it was over duration seconds, so what the
    // player was reaching for is on the screen again (CameraConfig ReturnAfterUpgradePopup).
    void ReturnFromUpgrade(float duration);
    // Where MoveSmoothlyToUpgrade goes for that target, before the move clamps it to the bounds.
    glm::vec3 UpgradeMoveTarget(glm::vec3 target) const;

    // The stepped move and zoom that the smooth requests run; the move raises OnMoveEnded on the
    // first frame after it arrived.
    FrameRoutine LerpMoveTo(glm::vec3 target, float duration);
    FrameRoutine LerpZoomTo(float camSize, float duration);

protected:
    AsyncTask<> ManagerInitialization() override;
    void OnManagerDisable() override;

private:
    OrthographicCamera& Cam() const;
    FrameRoutine FrameStep();
    void StepFrame();
    void HideUpgradePopup() const;
    void SetSize(float size);

    MCameraSettings _settings;
    ViewRect _cullingBounds;
    float _lastFingerDistance = 0.0f;
    Transform* _camT = nullptr;
    // Pans, zooms and taps close it; MoveSmoothlyToUpgrade makes room for it.
    Needs<ICityUpgradePopup> _upgradePopup{*this, LogLevel::Info,
                                           "the map closes no upgrade popup and makes no room for one"};
    // The running smooth move and zoom.
    SubscriptionBag _camMoveDisposable;
    // Where the camera was before it first made room for an upgrade popup; none once the player
    // has moved the map.
    std::optional<glm::vec3> _beforeUpgrade;
};

} // namespace wf
