#include "game/camera/MCamera.h"

#include "framework/core/Triggerable.h"
#include "game/config/Curves.h"
#include "game/config/MConfig.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/input/EventSystem.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <stdexcept>

namespace wf {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The eased blend factor at t, or t itself when the designers' curve is missing (already logged).
float Ease(const std::optional<AnimationCurve>& curve, double t) {
    return Clamp01(curve ? curve->Evaluate(float(t)) : float(t));
}

// How far a stepped interpolation of that length gets in one frame; a zero length ends at once.
double StepFraction(float duration) {
    return duration > 0.0f ? double(Time::DeltaTime()) / duration : 1.0;
}

} // namespace

const int MCamera::SCALE = ShaderGlobals::PropertyToId("_Scale");

void MCamera::Configure(const MCameraSettings& settings) {
    if (!(settings.MinMaxSize.x > 0.0f && settings.MinMaxSize.x <= settings.MinMaxSize.y)) {
        throw std::invalid_argument("minMaxSize: needs 0 < smallest <= largest size");
    }
    if (settings.CameraBoundsRect.Min.x > settings.CameraBoundsRect.Max.x ||
        settings.CameraBoundsRect.Min.y > settings.CameraBoundsRect.Max.y) {
        throw std::invalid_argument("cameraBoundsRect: min corner beyond max corner");
    }
    _settings = settings;
    _camT = nullptr;
}

Transform& MCamera::CamTrans() {
    if (!_camT) {
        WF_ASSERT(_settings.MainCamera, "MCamera used without a main camera");
        _camT = &_settings.MainCamera->GetTransform();
    }
    return *_camT;
}

OrthographicCamera& MCamera::Cam() const {
    WF_ASSERT(_settings.MainCamera, "MCamera used without a main camera");
    return _settings.MainCamera->Camera();
}

AsyncTask<> MCamera::ManagerInitialization() {
    if (!_settings.MainCamera) {
        Log::Error("[CameraManager]: Main camera is not assigned");
        AbortRegistration();
        co_return;
    }
    MConfig* config = co_await Managers::ResolveAsync<MConfig>();
    if (config) {
        // Taken once: a colour changed later in the run does not reach the camera.
        Cam().BackgroundColor = config->Visuals().BackgroundColor.Value();
    }
    if (!IsActiveAndEnabled()) {
        co_return; // switched off while waiting; the next enable starts over
    }
    if (Triggerable* catcher = _settings.InputCatcher) {
        catcher->SetTrigger(PointerEventType::Drag,
                            [this](const PointerEventData& e) { HandlePanGesture(e); });
        catcher->SetTrigger(PointerEventType::PointerClick,
                            [this](const PointerEventData&) { HandleTapGesture(); });
        catcher->SetTrigger(PointerEventType::Scroll, [this](const PointerEventData& e) {
            HandleZoomGesture(1.0f + e.ScrollDelta * _settings.ScrollZoomStep);
        });
        // The catcher serves only the camera, so its entries of these kinds are all ours; without
        // this a disable and enable would pan twice per drag.
        WeakRef<Triggerable> weakCatcher(catcher);
        LifetimeDisposables.Add([weakCatcher] {
            if (Triggerable* c = weakCatcher.Get()) {
                c->RemoveTrigger(PointerEventType::Drag);
                c->RemoveTrigger(PointerEventType::PointerClick);
                c->RemoveTrigger(PointerEventType::Scroll);
            }
        });
    }
    StartRoutine(FrameStep()).AddTo(LifetimeDisposables);
}

void MCamera::OnManagerDisable() {
    _camMoveDisposable.Clear();
    _lastFingerDistance = 0.0f;
}

FrameRoutine MCamera::FrameStep() {
    for (;;) {
        StepFrame();
        co_yield RoutineWait::NextFrame();
    }
}

void MCamera::StepFrame() {
    ShaderGlobals::SetFloat(SCALE, std::clamp(Cam().OrthographicSize(), 0.0f, MaxShaderScale));

    const EventSystem* events = EventSystem::Current();
    if (events && events->TouchCount() > 1) {
        float d = glm::distance(events->TouchPosition(0), events->TouchPosition(1));
        // The first frame of a pinch only records the distance, so it starts without a jump.
        if (_lastFingerDistance > 0.0f) {
            HandleZoomGesture(d / _lastFingerDistance);
        }
        _lastFingerDistance = d;
    } else {
        _lastFingerDistance = 0.0f;
    }

    CalculateCullingBounds();
}

void MCamera::HideUpgradePopup() const {
    if (ICityUpgradePopup* popup = _upgradePopup.Get()) {
        popup->HideWithAnimation();
    }
}

void MCamera::HandleTapGesture() {
    HideUpgradePopup();
}

void MCamera::HandlePanGesture(const PointerEventData& event) {
    _beforeUpgrade.reset(); // the player chose where to look
    HideUpgradePopup();
    const OrthographicCamera& cam = Cam();
    glm::vec2 v = event.Delta / glm::vec2(cam.ScreenSize());
    float speed = _settings.PanSpeed * cam.OrthographicSize() / _settings.MinMaxSize.x;
    glm::vec3 p = CamTrans().LocalPosition();
    p.x += v.x * cam.Aspect() * speed;
    p.y += v.y * speed;
    CamTrans().SetLocalPosition(ClampPositionInBounds(p));
}

void MCamera::HandleZoomGesture(float deltaScale) {
    _beforeUpgrade.reset();
    HideUpgradePopup();
    float size = Cam().OrthographicSize() - (deltaScale - 1.0f) * _settings.ZoomSpeed;
    SetSize(std::clamp(size, _settings.MinMaxSize.x, _settings.MinMaxSize.y));
    // A larger view may now cross the bounds.
    CamTrans().SetLocalPosition(ClampPositionInBounds(CamTrans().LocalPosition()));
}

void MCamera::SetSize(float size) {
    Cam().SetOrthographicSize(size);
}

glm::vec3 MCamera::ClampPositionInBounds(glm::vec3 p) const {
    const OrthographicCamera& cam = Cam();
    const float halfHeight = cam.OrthographicSize();
    const float halfWidth = halfHeight * cam.Aspect();
    const ViewRect& r = _settings.CameraBoundsRect;
    if (p.x + halfWidth > r.Max.x) {
        p.x = r.Max.x - halfWidth;
    } else if (p.x - halfWidth < r.Min.x) {
        p.x = r.Min.x + halfWidth;
    }
    if (p.y + halfHeight > r.Max.y) {
        p.y = r.Max.y - halfHeight;
    } else if (p.y - halfHeight < r.Min.y) {
        p.y = r.Min.y + halfHeight;
    }
    return p;
}

void MCamera::CalculateCullingBounds() {
    const OrthographicCamera& cam = Cam();
    const float s = cam.OrthographicSize();
    const float hw = s * cam.Aspect() * (1.0f + _settings.CullingBoundsWidthExtension);
    const float hh = s * (1.0f + _settings.CullingBoundsHeightExtension);
    const glm::vec3 c = cam.Position;
    _cullingBounds.Min = {c.x - hw, c.y - hh};
    _cullingBounds.Max = {c.x + hw, c.y + hh};
}

bool MCamera::MayShowSoon(const ViewRect& box) const {
    if (!MainCamera()) {
        return true;
    }
    const OrthographicCamera& cam = Cam();
    const float size = std::max(cam.OrthographicSize(), _settings.MinMaxSize.y);
    const glm::vec2 half = 3.0f * glm::vec2(size * cam.Aspect(), size); // the view and one more each way
    const glm::vec2 c(cam.Position);
    return ViewRect{c - half, c + half}.Overlaps(box);
}

void MCamera::MoveSmoothlyTo(glm::vec3 target, float duration) {
    _camMoveDisposable.Clear();
    StartRoutine(LerpMoveTo(target, duration)).AddTo(_camMoveDisposable);
}

void MCamera::MoveAndZoomSmoothlyTo(glm::vec3 target, float camSize, float duration) {
    if (!(camSize > 0.0f)) {
        throw std::invalid_argument("camSize: must be above 0");
    }
    _camMoveDisposable.Clear();
    StartRoutine(LerpMoveTo(target, duration)).AddTo(_camMoveDisposable);
    StartRoutine(LerpZoomTo(camSize, duration)).AddTo(_camMoveDisposable);
}

glm::vec3 MCamera::ClearOfEdges(glm::vec3 centre, float size, const std::vector<ViewRect>& boxes,
                                const ViewRect& keep) const {
    const glm::vec2 half(size * Cam().Aspect(), size);
    for (int axis = 0; axis < 2; ++axis) {
        const float c = centre[axis];
        auto clear = [&](float at) {
            const float lo = at - half[axis];
            const float hi = at + half[axis];
            if (keep.Min[axis] < lo || keep.Max[axis] > hi) {
                return false;
            }
            for (const ViewRect& b : boxes) {
                const bool cutLow = b.Min[axis] < lo && b.Max[axis] > lo;
                const bool cutHigh = b.Min[axis] < hi && b.Max[axis] > hi;
                if (cutLow || cutHigh) {
                    return false;
                }
            }
            return true;
        };
        if (clear(c)) {
            continue;
        }
        // Every move that brings a box's side onto an edge, nearest first.
        std::vector<float> moves;
        for (const ViewRect& b : boxes) {
            for (float side : {b.Min[axis], b.Max[axis]}) {
                moves.push_back(side - (c - half[axis]));
                moves.push_back(side - (c + half[axis]));
            }
        }
        std::sort(moves.begin(), moves.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
        for (float move : moves) {
            // A hair past the side, so the box lies wholly on one side of the edge.
            const float at = c + move + (move < 0.0f ? -1e-3f : 1e-3f);
            if (clear(at)) {
                centre[axis] = at;
                break;
            }
        }
    }
    return centre;
}

bool MCamera::Shows(glm::vec3 centre, float size, const ViewRect& reach) const {
    const glm::vec2 half(size * Cam().Aspect(), size);
    const ViewRect room{glm::vec2(centre) - half,
                        glm::vec2(centre) + half - glm::vec2(0.0f, 2.0f * size * FrameTopShare)};
    return room.Contains(reach.Min) && room.Contains(reach.Max);
}

float MCamera::TapSize(float tapRadius) const {
    const Backend& backend = Engine::Current().GetBackend();
    const float heightPoints = float(backend.ScreenSize().y) / backend.PixelsPerPoint();
    // The view shows heightPoints / (2 size) points per world unit.
    return heightPoints * tapRadius / MinTapPoints;
}

std::pair<glm::vec3, float> MCamera::FrameToReach(const ViewRect& reach, float designSize,
                                                  float tapRadius) const {
    const float aspect = Cam().Aspect();
    const float tapSize = TapSize(tapRadius);
    const glm::vec2 extent = reach.Size() + glm::vec2(2.0f * FrameMargin);
    const float free = 1.0f - FrameTopShare - FrameBottomShare;
    const float fit = std::max(extent.x / (2.0f * aspect), extent.y / (2.0f * free));
    const float size = std::clamp(std::max(fit, std::min(designSize, tapSize)), _settings.MinMaxSize.x,
                                  _settings.MinMaxSize.y);
    // The middle of what must show sits in the middle of the room the top panel leaves.
    const glm::vec2 centre = reach.Center() + glm::vec2(0.0f, size * (FrameTopShare - FrameBottomShare));
    return {glm::vec3(centre, CameraZ), size};
}

glm::vec3 MCamera::UpgradeMoveTarget(glm::vec3 target) const {
    const OrthographicCamera& cam = Cam();
    const float s = cam.OrthographicSize();
    const float hw = s * cam.Aspect();
    const glm::vec2 view{2.0f * hw, 2.0f * s};

    // UI lengths become world lengths by their share of the container, which spans the view.
    glm::vec2 popup{0.0f}, marginMin{0.0f}, marginMax{0.0f};
    if (const ICityUpgradePopup* upgradePopup = _upgradePopup.Get()) {
        UpgradePopupLayout layout = upgradePopup->Layout();
        if (layout.ContainerSize.x > 0.0f && layout.ContainerSize.y > 0.0f) {
            glm::vec2 toWorld = view / layout.ContainerSize;
            popup = layout.PopupSize * toWorld;
            marginMin = layout.LimitOffsetMin * toWorld;
            marginMax = -layout.LimitOffsetMax * toWorld;
        }
    }
    const float w = popup.x, h = popup.y;
    const float left = marginMin.x, bottom = marginMin.y, right = marginMax.x, top = marginMax.y;

    const glm::vec3 c = cam.Position;
    glm::vec3 moved{c.x, c.y, target.z};
    if (target.x + w / 2.0f > c.x + hw - right) {
        moved.x = target.x + w / 2.0f - hw + right;
    } else if (target.x - w / 2.0f < c.x - hw + left) {
        moved.x = target.x - w / 2.0f + hw - left;
    }
    // The popup stands on the target, so it needs its whole height above it.
    if (target.y + h > c.y + s - top) {
        moved.y = target.y + h - s + top;
    } else if (target.y < c.y - s + bottom) {
        moved.y = target.y + s - bottom;
    }
    return moved;
}

void MCamera::MoveSmoothlyToUpgrade(glm::vec3 target, float duration) {
    const glm::vec3 moveTo = UpgradeMoveTarget(target);
    if (!_beforeUpgrade && moveTo != CamTrans().Position()) {
        _beforeUpgrade = CamTrans().Position(); // the first popup's origin: tapping on keeps it
    }
    MoveSmoothlyTo(moveTo, duration);
}

void MCamera::ReturnFromUpgrade(float duration) {
    const MConfig* config = Managers::Resolve<MConfig>();
    const std::optional<glm::vec3> back = _beforeUpgrade;
    _beforeUpgrade.reset();
    if (back && config && config->Camera().ReturnAfterUpgradePopup) {
        MoveSmoothlyTo(*back, duration);
    }
}

FrameRoutine MCamera::LerpMoveTo(glm::vec3 target, float duration) {
    target = ClampPositionInBounds(target);
    const glm::vec3 start = CamTrans().Position();
    const std::optional<AnimationCurve> curve = Curves::EaseInOut();
    double t = 0.0; // double: a float sum of frame steps can fall short of 1 and cost a frame
    for (;;) {
        if (t >= 1.0) {
            OnMoveEnded.Execute();
            co_return;
        }
        t += StepFraction(duration);
        const float f = Ease(curve, t);
        glm::vec3 p = start + (target - start) * f;
        p.z = CameraZ;
        // Clamped at the live size, so a move beside a zoom stays inside the bounds throughout.
        CamTrans().SetPosition(ClampPositionInBounds(p));
        co_yield RoutineWait::NextFrame();
    }
}

FrameRoutine MCamera::LerpZoomTo(float camSize, float duration) {
    const float start = Cam().OrthographicSize();
    const std::optional<AnimationCurve> curve = Curves::EaseInOut();
    double t = 0.0;
    for (;;) {
        if (t >= 1.0) {
            co_return;
        }
        t += StepFraction(duration);
        SetSize(start + (camSize - start) * Ease(curve, t));
        // The move beside it clamped at last step's size; a grown view must not cross the bounds
        // until the move's next step, nor after the move's last one.
        CamTrans().SetLocalPosition(ClampPositionInBounds(CamTrans().LocalPosition()));
        co_yield RoutineWait::NextFrame();
    }
}

} // namespace wf
