/*
 * Turns the pointer events of one finger into taps, holds, swipes, raw drag signals and two
 * virtual joysticks. ManagerInitialization binds handlers that filter events by pointer id and
 * pass accepted ones to Down, BeginDrag, Drag, Up and EndDrag, which share one stroke's state.
 * FrameWatch runs beside them each frame for what no event reports: a resting finger, a trailing
 * joystick anchor, a movement value grown stale. Configure has to run before binding, because
 * pixel distances are scaled to the screen there once. A lost pointer or a disabled manager ends
 * an open stroke through CancelStroke, so listeners still hear its release.
 */
#include "framework/modules/input/MInput.h"

#include "framework/modules/input/InputSurface.h"
#include "framework/modules/input/JoystickDeflection.h"
#include "platform/loop/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <utility>

namespace wf {
namespace {

// The clock moves in steps of a frame: a press held for exactly the longest tap, or a position
// delayed by exactly its delay, must not miss by the rounding of those steps.
constexpr double ClockSlack = 1e-6;
// Sensitivities are floats, so 0.7 of a designer is 0.69999999: without this a stroke of exactly
// the threshold's travel could fall short by a hundred-thousandth of a pixel.
constexpr float PixelSlack = 1e-3f;
// Below this squared length the free swipe has no direction yet.
constexpr float NoDirection = 1e-10f;
// How long a published pointer movement stays without a new drag event.
constexpr double MovementHoldSeconds = 0.01;

// The negated range test also refuses NaN, which fails every comparison.
void RequireShare(float value, const char* name) {
    if (!(value >= 0.0f && value <= 1.0f)) {
        throw std::invalid_argument(fmt::format("{}: {} is not a share between 0 and 1", name, value));
    }
}

void RequireNotNegative(float value, const char* name) {
    if (!(value >= 0.0f)) {
        throw std::invalid_argument(fmt::format("{}: {} is negative", name, value));
    }
}

// Both values are still unscaled here. AreaScaled multiplies them by one common factor, so their
// order is the same after binding; only a maximum of 0, later raised to one pixel, can end up
// below the minimum.
void RequireJoystickRange(float minDistance, float maxDistance, const char* name) {
    // A maximum of 0 stands for one pixel; any other maximum below the dead zone is a slip.
    if (maxDistance > 0.0f && minDistance > maxDistance) {
        throw std::invalid_argument(fmt::format("{}: the dead zone {} is beyond the full deflection {}", name,
                                                minDistance, maxDistance));
    }
}

// Signs as the swipe tracking counts them: 0 is positive.
bool Positive(float v) {
    return v >= 0.0f;
}

// Averages two opposite corners, which gives the middle of the rectangle even when it is rotated.
// This relies on corners 0 and 2 lying across from each other.
glm::vec2 ScreenCentre(const RectTransform& rect) {
    const auto corners = rect.ScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace

// All checks run before anything is stored, so a throw leaves the previous settings and anchor in
// place. Sensitivities, tap time and coefficients are read from the settings at each use, whereas
// the distances act through the scaled copies made in ManagerInitialization.
void MInput::Configure(const MInputSettings& s) {
    RequireNotNegative(s.TapMaxHoldTime, "tapMaxHoldTime");
    RequireShare(s.HorizontalSwipeSensitivity, "horizontalSwipeSensitivity");
    RequireShare(s.VerticalSwipeSensitivity, "verticalSwipeSensitivity");
    RequireShare(s.DirectionalSwipeSensitivity, "directionalSwipeSensitivity");
    RequireShare(s.SecondHorizontalSwipeSensitivity, "secondHorizontalSwipeSensitivity");
    RequireShare(s.SecondVerticalSwipeSensitivity, "secondVerticalSwipeSensitivity");
    RequireShare(s.SecondDirectionalSwipeSensitivity, "secondDirectionalSwipeSensitivity");
    RequireNotNegative(s.SwipeResetDistance, "swipeResetDistance");
    RequireNotNegative(s.SwipeResetDistanceXCoef, "swipeResetDistanceXCoef");
    RequireNotNegative(s.SwipeResetDistanceYCoef, "swipeResetDistanceYCoef");
    RequireNotNegative(s.PointerPositionTimeAgoTime, "pointerPositionTimeAgoTime");
    RequireNotNegative(s.SJoystickMinInputDistanceFromAnchor, "sJoystickMinInputDistanceFromAnchor");
    RequireNotNegative(s.SJoystickMaxInputDistanceFromAnchor, "sJoystickMaxInputDistanceFromAnchor");
    RequireJoystickRange(s.SJoystickMinInputDistanceFromAnchor, s.SJoystickMaxInputDistanceFromAnchor,
                         "sJoystickMinInputDistanceFromAnchor");
    RequireNotNegative(s.DJoystickMinInputDistanceFromAnchor, "dJoystickMinInputDistanceFromAnchor");
    RequireNotNegative(s.DJoystickMaxInputDistanceFromAnchor, "dJoystickMaxInputDistanceFromAnchor");
    RequireJoystickRange(s.DJoystickMinInputDistanceFromAnchor, s.DJoystickMaxInputDistanceFromAnchor,
                         "dJoystickMinInputDistanceFromAnchor");
    RequireNotNegative(s.AnchorPointMaxDistance, "anchorPointMaxDistance");
    RequireNotNegative(s.AnchorPointVelocity, "anchorPointVelocity");
    if (s.UsePresetAnchorPosition && !s.PresetAnchor) {
        throw std::invalid_argument(
            "presetAnchor: the static joystick is to use a preset anchor, but none is given");
    }
    _settings = s;
    // The anchor may be gone by the time of a press, so later code asks this weak reference and
    // tests the result instead of using the pointer kept in the settings.
    _presetAnchor = WeakRef<RectTransform>(s.PresetAnchor);
}

// Scales by screen area, not by side length: on a screen twice as wide and twice as high as the
// reference, 10 pixels become 40.
float MInput::AreaScaled(float pixels) const {
    const glm::vec2 screen = Canvas::ScreenSize();
    return pixels / ReferenceScreenArea * (screen.x * screen.y);
}

AsyncTask<> MInput::ManagerInitialization() {
    InputSurface* surface = _settings.Surface;
    if (!surface) {
        LogError("No input surface is assigned: no gesture is recognised");
        AbortRegistration();
        co_return;
    }

    // Bound in the order the gestures hear each event: swipes, hold, tap, static joystick, pointer
    // movement, dynamic joystick, raw events (Down, Up, ... call them in that order).
    _scaled.SwipeReset = AreaScaled(_settings.SwipeResetDistance);
    _scaled.StaticMin = AreaScaled(_settings.SJoystickMinInputDistanceFromAnchor);
    _scaled.StaticMax = AreaScaled(_settings.SJoystickMaxInputDistanceFromAnchor);
    _scaled.AnchorMaxDistance = AreaScaled(_settings.AnchorPointMaxDistance);
    _scaled.AnchorVelocity = AreaScaled(_settings.AnchorPointVelocity);
    _scaled.DynamicMin = AreaScaled(_settings.DJoystickMinInputDistanceFromAnchor);
    _scaled.DynamicMax = AreaScaled(_settings.DJoystickMaxInputDistanceFromAnchor);
    // A full deflection at no distance would divide by nothing: it means one pixel.
    for (float* max : {&_scaled.StaticMax, &_scaled.DynamicMax}) {
        // A setting of 0 scales to exactly 0. If the dead zone is wider than the one pixel set
        // here, JoystickDeflection finds no positive range and gives full strength as soon as the
        // dead zone is left.
        if (*max == 0.0f) {
            *max = 1.0f;
        }
    }
    const glm::vec2 screen = Canvas::ScreenSize();
    Log(fmt::format(
        "Gestures bound for a {} x {} screen: swipe rest {:.1f} px, static joystick {:.1f}-{:.1f} px, "
        "dynamic joystick {:.1f}-{:.1f} px trailing {:.1f} px at {:.1f} px a frame",
        int(screen.x), int(screen.y), _scaled.SwipeReset, _scaled.StaticMin, _scaled.StaticMax,
        _scaled.DynamicMin, _scaled.DynamicMax, _scaled.AnchorMaxDistance, _scaled.AnchorVelocity));

    _tapDownTime = Time::UnscaledTimeSinceStart();
    StaticJoystickInputActive = false;
    // A preset anchor is known before any press, so its start point is published already here;
    // without one, Down supplies it.
    if (_settings.UsePresetAnchorPosition) {
        if (const RectTransform* anchor = _presetAnchor.Get()) {
            _staticAnchor = ScreenCentre(*anchor);
            StaticJoystickInputStartPoint = _staticAnchor;
        }
    }
    DynamicJoystickInputActive = false;

    // The handlers capture this, so each subscription is handed to LifetimeDisposables rather than
    // left to the surface, which is a separate object.
    surface->Pressed.Subscribe([this](const PointerEventData& e) { SurfaceDown(e); })
        .AddTo(LifetimeDisposables);
    surface->Released.Subscribe([this](const PointerEventData& e) { SurfaceUp(e); })
        .AddTo(LifetimeDisposables);
    surface->DragBegan.Subscribe([this](const PointerEventData& e) { SurfaceBeginDrag(e); })
        .AddTo(LifetimeDisposables);
    surface->Dragged.Subscribe([this](const PointerEventData& e) { SurfaceDrag(e); })
        .AddTo(LifetimeDisposables);
    surface->DragEnded.Subscribe([this](const PointerEventData& e) { SurfaceEndDrag(e); })
        .AddTo(LifetimeDisposables);
    surface->PointersLost.Subscribe([this] { CancelStroke(); }).AddTo(LifetimeDisposables);
    // FrameWatch loops without an exit of its own, so it too is ended through LifetimeDisposables.
    StartRoutine(FrameWatch()).AddTo(LifetimeDisposables);
    co_return;
}

void MInput::OnManagerDisable() {
    // Nothing may stay pressed or held while nobody listens to the surface.
    CancelStroke();
    // CancelStroke reaches Up only while a press is open. The per-frame state is cleared here for
    // the other case, such as a drag whose up has come but whose end has not.
    _restWatching = false;
    _movementSetAt.reset();
    _movementFresh = false;
}

void MInput::CancelStroke() {
    // Both ids are emptied before any signal goes out. A listener that disables the manager in
    // response, or a pause that follows a focus loss, then finds nothing to cancel, and no second
    // release is sent.
    const std::optional<int> stroke = std::exchange(_strokePointer, std::nullopt);
    const std::optional<int> drag = std::exchange(_dragPointer, std::nullopt);
    if (stroke) {
        // The flag suppresses the tap, while the hold release and OnPointerUp still go out. The
        // last position seen serves as the place of the release, since a lost pointer reports
        // none.
        Up(_strokePosition, true);
    }
    if (drag) {
        EndDrag(_strokePosition);
    }
}

void MInput::SurfaceDown(const PointerEventData& e) {
    // The drag id counts too: after an up, the end of its drag may still be due. A press accepted
    // in between would have its own drag begin refused, because the old drag id is still set.
    if (_strokePointer || _dragPointer) {
        return; // a second finger: the stroke stays the first one's
    }
    _strokePointer = e.PointerId;
    _strokePosition = e.Position;
    Down(e.Position);
}

void MInput::SurfaceUp(const PointerEventData& e) {
    // An empty optional differs from every id, so this also drops an up that comes when no stroke
    // is open.
    if (_strokePointer != e.PointerId) {
        return; // an up without its down (another finger, or a stroke already cancelled)
    }
    // Emptied before Up runs, so a listener that leads to CancelStroke cannot release the same
    // stroke twice.
    _strokePointer.reset();
    _strokePosition = e.Position;
    Up(e.Position, e.Cancelled);
}

void MInput::SurfaceBeginDrag(const PointerEventData& e) {
    // Only the pointer that holds the stroke can start a drag. After CancelStroke a finger still
    // on the screen is ignored until it presses again.
    if (_strokePointer != e.PointerId || _dragPointer) {
        return;
    }
    _dragPointer = e.PointerId;
    _strokePosition = e.Position;
    BeginDrag(e.Position);
}

void MInput::SurfaceDrag(const PointerEventData& e) {
    if (_dragPointer != e.PointerId) {
        return;
    }
    _strokePosition = e.Position;
    Drag(e.Position, e.Delta);
}

void MInput::SurfaceEndDrag(const PointerEventData& e) {
    // Matched against the drag id, because SurfaceUp may already have emptied the stroke id.
    if (_dragPointer != e.PointerId) {
        return;
    }
    _dragPointer.reset();
    _strokePosition = e.Position;
    EndDrag(e.Position);
}

void MInput::Down(glm::vec2 position) {
    // Swipes: a new stroke counts from its press; a position delayed from the last stroke is stale.
    _currentPosition = _earlierPosition = position;
    // A count of 0 makes the next swipe use the first sensitivity; after that the second one
    // applies.
    _horizontalSwipesCount = _verticalSwipesCount = _directionalSwipesCount = 0;
    _swipeStartPositionX = position.x;
    _swipeStartPositionY = position.y;
    _directionalSwipeStartPosition = position;
    _swipeHorizontalDirection = _swipeVerticalDirection = SwipeDirection::None;
    _directionalSwipeDir = glm::vec2(0.0f);
    _delayedPositions.clear();
    _frameDelta = glm::vec2(0.0f);
    _restWatching = true;

    // Hold.
    OnHoldStarted.Execute();
    // Set after the signal, so a listener of OnHoldStarted still reads false; in Up it likewise
    // stays true during OnHoldReleased.
    IsPressed = true;
    // The hold is timed on TimeSinceStart and the tap on the unscaled clock, so keep each start
    // time paired with its own clock in Up.
    _holdDownTime = Time::TimeSinceStart();

    // Tap.
    _tapDownTime = Time::UnscaledTimeSinceStart();

    // Static joystick.
    if (_settings.UsePresetAnchorPosition) {
        // If the anchor is gone, the centre read last stays in use.
        if (const RectTransform* anchor = _presetAnchor.Get()) {
            _staticAnchor = ScreenCentre(*anchor); // the layout may have moved since binding
            StaticJoystickInputStartPoint = _staticAnchor;
        }
        // With a preset anchor the press alone already deflects, before any drag. For an anchor at
        // (200, 200), minimum 10 and maximum 110, a press at (260, 200) is 60 away and gives (60 -
        // 10) / 100 = 0.5 to the right.
        CurrentStaticJoystickInput =
            JoystickDeflection(_staticAnchor, position, _scaled.StaticMin, _scaled.StaticMax);
        StaticJoystickInputActive = true;
    } else {
        // The anchor is the press itself, so there is nothing to deflect yet; BeginDrag makes this
        // joystick active.
        _staticAnchor = position;
        StaticJoystickInputStartPoint = position;
    }

    // Pointer movement.
    _movementFrom = position;

    // Dynamic joystick.
    _dynamicAnchor = _dynamicPointer = position;
    DynamicJoystickInputStartPoint = position;

    // Raw events.
    OnPointerDown.Execute(position);
}

void MInput::Up(glm::vec2 position, bool cancelled) {
    // Swipes.
    _currentPosition = position;
    // Stops WatchRest until the next Down, which also resets the swipe counts left standing here.
    _restWatching = false;
    _delayedPositions.clear();

    // Hold.
    OnHoldReleased.Execute(float(Time::TimeSinceStart() - _holdDownTime));
    IsPressed = false;

    // Tap: however far the pointer went meanwhile; a cancelled press was never released.
    if (!cancelled &&
        Time::UnscaledTimeSinceStart() - _tapDownTime <= _settings.TapMaxHoldTime + ClockSlack) {
        OnTap.Execute();
        OnTapWithPosition.Execute(position);
        // The half is a whole number: a width of 1125 gives 562, so a tap at x = 562 is a left tap
        // and one at 563 a right tap.
        const int halfWidth = int(Canvas::ScreenSize().x) / 2;
        if (position.x > float(halfWidth)) {
            OnRightTap.Execute();
        } else {
            OnLeftTap.Execute();
        }
    }

    // Static joystick.
    if (_settings.UsePresetAnchorPosition) {
        // Only the flag falls; CurrentStaticJoystickInput keeps its last value, so readers have to
        // look at the flag first.
        StaticJoystickInputActive = false;
    }

    // Pointer movement.
    CurrentPointerMovement = glm::vec2(0.0f);
    _movementSetAt.reset();
    _movementFresh = false;

    // Raw events.
    OnPointerUp.Execute(position);
}

void MInput::BeginDrag(glm::vec2 position) {
    if (!_settings.UsePresetAnchorPosition) {
        StaticJoystickInputActive = true;
    }
    DynamicJoystickInputActive = true;
    // DragMovement counts from where the drag began, whereas CurrentPointerMovement counts from
    // the press, so the first drag event can give them different values.
    _rawDragFrom = position;
    OnDragBegin.Execute(position);
}

void MInput::Drag(glm::vec2 position, glm::vec2 delta) {
    // Swipes: the turning point is found before the position moves on.
    TrackSwipeDirections(position, delta);
    // The due time stays empty until WatchRest stamps it, so the delay counts from that frame and
    // not from the event.
    _delayedPositions.push_back({std::nullopt, position});
    // Several drag events can arrive within one frame, so they are summed until WatchRest consumes
    // the total.
    _frameDelta += delta;
    DetectSwipes(position);

    // Static joystick.
    CurrentStaticJoystickInput =
        JoystickDeflection(_staticAnchor, position, _scaled.StaticMin, _scaled.StaticMax);

    // Pointer movement.
    CurrentPointerMovement = position - _movementFrom;
    _movementFrom = position;
    _movementSetAt.reset();
    _movementFresh = true;

    // Dynamic joystick.
    _dynamicPointer = position;
    if (!_settings.UseSmoothAnchorMovement) {
        const float distance = glm::distance(_dynamicAnchor, position);
        // The anchor jumps to half the maximum behind the pointer, on the line between them. With
        // a maximum of 100, anchor (0, 0) and pointer (120, 0), it lands at (70, 0). The strict
        // comparison also keeps the distance above 0 for the division.
        if (distance > _scaled.AnchorMaxDistance) {
            _dynamicAnchor =
                position + (_dynamicAnchor - position) / distance * (_scaled.AnchorMaxDistance * 0.5f);
        }
    }
    DynamicJoystickInputStartPoint = _dynamicAnchor;
    CurrentDynamicJoystickInput =
        JoystickDeflection(_dynamicAnchor, position, _scaled.DynamicMin, _scaled.DynamicMax);

    // Raw events.
    OnDrag.Execute(position);
    DragMovement.Execute(position - _rawDragFrom);
    _rawDragFrom = position;
}

void MInput::EndDrag(glm::vec2 position) {
    if (!_settings.UsePresetAnchorPosition) {
        StaticJoystickInputActive = false;
    }
    CurrentDynamicJoystickInput = glm::vec2(0.0f);
    DynamicJoystickInputActive = false;
    OnDragEnd.Execute(position);
}

void MInput::TrackSwipeDirections(glm::vec2 position, glm::vec2 delta) {
    // _currentPosition is still the previous position, which makes it the turning point. After a
    // drag right to x = 400, a move to 380 restarts the count at 400, so the leftward travel is 20
    // and not measured from the press.
    if ((position.x > _currentPosition.x && _swipeHorizontalDirection != SwipeDirection::Right) ||
        (position.x < _currentPosition.x && _swipeHorizontalDirection != SwipeDirection::Left)) {
        ResetHorizontalSwipe();
    }
    _swipeHorizontalDirection = delta.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;

    if ((position.y > _currentPosition.y && _swipeVerticalDirection != SwipeDirection::Up) ||
        (position.y < _currentPosition.y && _swipeVerticalDirection != SwipeDirection::Down)) {
        ResetVerticalSwipe();
    }
    _swipeVerticalDirection = delta.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;

    // The free swipe restarts when either component of the movement changes sign: (5, 5) followed
    // by (5, -5) does so. A stored direction near zero, as after a press or a reset, gives nothing
    // to compare with.
    if (glm::dot(_directionalSwipeDir, _directionalSwipeDir) >= NoDirection) {
        if (Positive(delta.x) != Positive(_directionalSwipeDir.x)) {
            ResetDirectionalSwipe();
        }
        // If the x test has just reset, the stored direction is zero and counts as positive here.
        // A second reset changes nothing more, since _currentPosition has not moved.
        if (Positive(delta.y) != Positive(_directionalSwipeDir.y)) {
            ResetDirectionalSwipe();
        }
    }
    _directionalSwipeDir = delta;
}

// The higher the sensitivity, the shorter the travel: 0.7 on a screen 1000 wide asks for 300
// pixels. Vertical and free swipes are measured against the width as well.
float MInput::SwipeThreshold(float firstSensitivity, float secondSensitivity, int count) const {
    return (1.0f - (count == 0 ? firstSensitivity : secondSensitivity)) * Canvas::ScreenSize().x;
}

// The three detectors are independent, so one diagonal event can fire all of them. Each fires at
// most once per event and then counts from the current position: with a threshold of 300, a single
// move of 700 gives one swipe and carries nothing over.
void MInput::DetectSwipes(glm::vec2 position) {
    _currentPosition = position;

    const float horizontal =
        SwipeThreshold(_settings.HorizontalSwipeSensitivity, _settings.SecondHorizontalSwipeSensitivity,
                       _horizontalSwipesCount);
    if (std::abs(position.x - _swipeStartPositionX) >= horizontal - PixelSlack) {
        (position.x > _swipeStartPositionX ? OnSwipeRight : OnSwipeLeft).Execute();
        ++_horizontalSwipesCount;
        _swipeStartPositionX = position.x;
    }

    // A second vertical sensitivity of 0 asks for a whole screen height rather than a width.
    const float vertical =
        _verticalSwipesCount > 0 && _settings.SecondVerticalSwipeSensitivity == 0.0f
            ? Canvas::ScreenSize().y
            : SwipeThreshold(_settings.VerticalSwipeSensitivity, _settings.SecondVerticalSwipeSensitivity,
                             _verticalSwipesCount);
    if (std::abs(position.y - _swipeStartPositionY) >= vertical - PixelSlack) {
        (position.y > _swipeStartPositionY ? OnSwipeUp : OnSwipeDown).Execute();
        ++_verticalSwipesCount;
        _swipeStartPositionY = position.y;
    }

    const float free = SwipeThreshold(_settings.DirectionalSwipeSensitivity,
                                      _settings.SecondDirectionalSwipeSensitivity, _directionalSwipesCount);
    const glm::vec2 travel = position - _directionalSwipeStartPosition;
    const float distance = glm::length(travel);
    // A threshold of 0 would fire without travel, and a swipe without travel has no direction.
    if (distance > 0.0f && distance >= free - PixelSlack) {
        // Listeners get a unit vector: a travel of (30, 40) is 50 long and is sent as (0.6, 0.8).
        OnSwipe.Execute(travel / distance);
        ++_directionalSwipesCount;
        _directionalSwipeStartPosition = position;
    }
}

// Restarts from _currentPosition, so the caller decides what that means: before DetectSwipes it is
// the turning point, in WatchRest the place where the finger rests.
void MInput::ResetHorizontalSwipe() {
    _horizontalSwipesCount = 0;
    _swipeHorizontalDirection = SwipeDirection::None;
    _swipeStartPositionX = _currentPosition.x;
}

void MInput::ResetVerticalSwipe() {
    _verticalSwipesCount = 0;
    _swipeVerticalDirection = SwipeDirection::None;
    _swipeStartPositionY = _currentPosition.y;
}

void MInput::ResetDirectionalSwipe() {
    _directionalSwipesCount = 0;
    _directionalSwipeStartPosition = _currentPosition;
    _directionalSwipeDir = glm::vec2(0.0f);
}

FrameRoutine MInput::FrameWatch() {
    for (;;) {
        if (_restWatching) {
            WatchRest();
        }
        // Runs per frame and not per drag event, since the anchor has to keep trailing while the
        // finger stands still and sends nothing.
        if (DynamicJoystickInputActive.Value() && _settings.UseSmoothAnchorMovement) {
            MoveDynamicAnchor(_dynamicPointer, _scaled.AnchorVelocity);
        }
        const double now = Time::UnscaledTimeSinceStart();
        // The hold time starts at the first frame that sees the movement, so the value survives
        // until a later frame. With frames 5 ms apart it is stamped at one frame, kept at the next
        // and zeroed at the one after; each new drag starts this over.
        if (_movementFresh) {
            _movementFresh = false;
            _movementSetAt = now;
        } else if (_movementSetAt && now - *_movementSetAt >= MovementHoldSeconds - ClockSlack) {
            _movementSetAt.reset();
            CurrentPointerMovement = glm::vec2(0.0f);
        }
        co_yield RoutineWait::NextFrame();
    }
}

void MInput::WatchRest() {
    const double now = Time::UnscaledTimeSinceStart();
    // Stamps the positions that arrived since the last frame. The loop below dereferences Due
    // without a test and relies on this having run first.
    for (DelayedPosition& d : _delayedPositions) {
        if (!d.Due) {
            d.Due = now + _settings.PointerPositionTimeAgoTime;
        }
    }
    // Ends with the newest position that is at least the delay old. Once the finger stops, the
    // queue drains and this becomes the current position, which is how a rest is noticed.
    while (!_delayedPositions.empty() && *_delayedPositions.front().Due <= now + ClockSlack) {
        _earlierPosition = _delayedPositions.front().Position;
        _delayedPositions.pop_front();
    }
    // Compares the axis with where it was one delay ago, so slow travel never adds up: with a rest
    // distance of 10, a finger covering 8 pixels per delay keeps restarting. A rest distance of 0
    // never restarts, as the comparison is strict.
    if (std::abs(_currentPosition.x - _earlierPosition.x) < _scaled.SwipeReset) {
        ResetHorizontalSwipe();
    }
    if (std::abs(_currentPosition.y - _earlierPosition.y) < _scaled.SwipeReset) {
        ResetVerticalSwipe();
    }
    // The stroke's movement over this frame, weighted: a slow one restarts the free swipe.
    const float dx = _frameDelta.x * _settings.SwipeResetDistanceXCoef;
    const float dy = _frameDelta.y * _settings.SwipeResetDistanceYCoef;
    // Compares squares to spare the root. With both coefficients 1 and a rest distance of 10, a
    // frame's movement of (6, 7) gives 85 < 100 and restarts, while (6, 9) gives 117 and goes on.
    if (dx * dx + dy * dy < _scaled.SwipeReset * _scaled.SwipeReset) {
        ResetDirectionalSwipe();
    }
    _frameDelta = glm::vec2(0.0f);
}

void MInput::MoveDynamicAnchor(glm::vec2 pointer, float step) {
    const glm::vec2 toPointer = pointer - _dynamicAnchor;
    const float distance = glm::length(toPointer);
    // Moves a whole step per call, whatever the frame took, and stops once within the maximum.
    // With a maximum of 100, a step of 20 and the pointer 130 away, the distance goes to 110, then
    // 90, and stays there. The deflection itself is computed anew at the next Drag.
    if (distance > _scaled.AnchorMaxDistance) {
        _dynamicAnchor += toPointer / distance * step;
        DynamicJoystickInputStartPoint = _dynamicAnchor;
    }
}

} // namespace wf
