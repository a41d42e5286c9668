// MInput: the gesture module. Turns the pointer events of one full-screen input surface into
// taps (with the side of the screen), holds with their duration, horizontal, vertical and
// free-direction swipes (several per stroke), a static and a dynamic virtual joystick, the
// pointer's movement per drag event and the plain pointer and drag events, each published as a
// Signal or an ObservableValue.
//
// A stroke runs from a pointer down to its up. It belongs to the pointer that went down first: a
// second finger meanwhile is the camera's pinch, not a gesture, and its events are ignored, as
// are an up or a drag of a pointer whose down this module never saw. A stroke whose pointer is
// cancelled, or taken away by a focus loss, a pause or this manager being switched off, ends with
// its up and end of drag (so every down and begin-drag heard is followed by its end) but is no tap.
//
// Distances in pixels are designers' values for a 1920 x 1080 screen, rescaled by the screen's
// area once, when the gestures are bound at start; swipe thresholds are shares of the screen
// width of the moment. Observes the input surface and the preset anchor (weak references); owns
// its signals, values and the subscriptions on the surface.
#pragma once

#include "framework/core/Manager.h"
#include "platform/async/FrameRoutine.h"
#include "platform/input/PointerEventData.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/LifeFlag.h"

#include <deque>
#include <glm/vec2.hpp>
#include <optional>

namespace wf {

class InputSurface;
class RectTransform;

// The direction a stroke last moved along one axis.
enum class SwipeDirection { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };

// The designers' values of the gestures, set on the manager before its object is enabled.
struct MInputSettings {
    // The full-screen object whose pointer events become gestures.
    InputSurface* Surface = nullptr;

    // Longest press, in unscaled seconds, that still counts as a tap.
    float TapMaxHoldTime = 1.0f;
    // A swipe needs (1 - sensitivity) x the screen width of travel; the first one of a stroke
    // takes the first value, every later one in the same direction the second.
    float HorizontalSwipeSensitivity = 0.7f;
    float VerticalSwipeSensitivity = 0.7f; // of the width too, not the height
    float DirectionalSwipeSensitivity = 0.6f;
    float SecondHorizontalSwipeSensitivity = 0.55f;
    float SecondVerticalSwipeSensitivity = 0.55f; // 0: a full screen height
    float SecondDirectionalSwipeSensitivity = 0.5f;
    // Pixels (area-scaled): a stroke slower than this restarts its swipes where it is.
    float SwipeResetDistance = 100.0f;
    // Weights of x and y movement in the free-swipe rest test.
    float SwipeResetDistanceXCoef = 0.6f;
    float SwipeResetDistanceYCoef = 1.0f;
    // Seconds (unscaled) of delay of the earlier position the axis rest tests compare with.
    float PointerPositionTimeAgoTime = 0.5f;

    // Static joystick: dead zone and full deflection, pixels from the anchor (area-scaled).
    float SJoystickMinInputDistanceFromAnchor = 10.0f;
    float SJoystickMaxInputDistanceFromAnchor = 150.0f;
    // Anchor the static joystick at the centre of PresetAnchor instead of the press point.
    bool UsePresetAnchorPosition = false;
    RectTransform* PresetAnchor = nullptr;

    // Dynamic joystick: dead zone and full deflection (area-scaled).
    float DJoystickMinInputDistanceFromAnchor = 10.0f;
    float DJoystickMaxInputDistanceFromAnchor = 150.0f;
    // Farthest the dynamic anchor may trail the pointer (area-scaled).
    float AnchorPointMaxDistance = 180.0f;
    // The anchor creeps after the pointer instead of jumping.
    bool UseSmoothAnchorMovement = true;
    // Pixels per frame of that creep (area-scaled).
    float AnchorPointVelocity = 7.0f;
};

// The area-scaled distances the gestures use, in pixels of the screen they were bound on.
struct MInputScaledDistances {
    float SwipeReset = 0.0f;
    float StaticMin = 0.0f;
    float StaticMax = 0.0f;
    float DynamicMin = 0.0f;
    float DynamicMax = 0.0f;
    float AnchorMaxDistance = 0.0f;
    float AnchorVelocity = 0.0f;
};

class MInput : public Manager<MInput> {
public:
    // The screen area (pixels) the designers' distances are meant for: 1920 x 1080.
    static constexpr float ReferenceScreenArea = 1920.0f * 1080.0f;

    Signal<> OnTap;
    Signal<> OnLeftTap;
    Signal<> OnRightTap;
    Signal<glm::vec2> OnTapWithPosition;
    // A free-direction swipe, with its unit direction.
    Signal<glm::vec2> OnSwipe;
    Signal<> OnSwipeUp;
    Signal<> OnSwipeDown;
    Signal<> OnSwipeLeft;
    Signal<> OnSwipeRight;
    Signal<> OnHoldStarted;
    // Scaled seconds held.
    Signal<float> OnHoldReleased;
    ObservableValue<bool> IsPressed{false};
    // The movement of the last drag event; zero as soon as drag events stop.
    ObservableValue<glm::vec2> CurrentPointerMovement{glm::vec2(0.0f)};
    ObservableValue<bool> StaticJoystickInputActive{false};
    ObservableValue<glm::vec2> StaticJoystickInputStartPoint{glm::vec2(0.0f)};
    // Length 0 to 1; not zeroed when the joystick becomes inactive.
    ObservableValue<glm::vec2> CurrentStaticJoystickInput{glm::vec2(0.0f)};
    ObservableValue<bool> DynamicJoystickInputActive{false};
    ObservableValue<glm::vec2> DynamicJoystickInputStartPoint{glm::vec2(0.0f)};
    ObservableValue<glm::vec2> CurrentDynamicJoystickInput{glm::vec2(0.0f)};
    // The raw events of the stroke, with their positions.
    Signal<glm::vec2> OnPointerDown;
    Signal<glm::vec2> OnPointerUp;
    Signal<glm::vec2> OnDragBegin;
    Signal<glm::vec2> OnDrag;
    Signal<glm::vec2> OnDragEnd;
    // Position change between consecutive drag events.
    Signal<glm::vec2> DragMovement;

    // Takes the designers' values; call before the object is enabled. Throws std::invalid_argument
    // naming the first value out of range: a sensitivity outside [0, 1], a negative time,
    // distance, weight or velocity, a joystick minimum above its (non-zero) maximum, or a preset
    // anchor asked for but not given.
    void Configure(const MInputSettings& settings);
    const MInputSettings& Settings() const { return _settings; }
    bool StaticJoystickUsePresetAnchorPosition() const { return _settings.UsePresetAnchorPosition; }
    // The distances as rescaled when the gestures were last bound.
    const MInputScaledDistances& ScaledDistances() const { return _scaled; }

    // Restart one kind of swipe at the current pointer position, counting from the first again.
    void ResetHorizontalSwipe();
    void ResetVerticalSwipe();
    void ResetDirectionalSwipe();
    // Ends the stroke in progress as a cancelled one (its up and end of drag, no tap).
    void CancelStroke();

protected:
    AsyncTask<> ManagerInitialization() override;
    void OnManagerDisable() override;

private:
    // Surface events, filtered to the stroke's pointer.
    void SurfaceDown(const PointerEventData& e);
    void SurfaceUp(const PointerEventData& e);
    void SurfaceBeginDrag(const PointerEventData& e);
    void SurfaceDrag(const PointerEventData& e);
    void SurfaceEndDrag(const PointerEventData& e);

    // The stroke's events, each handled by the gestures in their binding order: swipes, hold,
    // tap, static joystick, pointer movement, dynamic joystick, raw events.
    void Down(glm::vec2 position);
    void Up(glm::vec2 position, bool cancelled);
    void BeginDrag(glm::vec2 position);
    void Drag(glm::vec2 position, glm::vec2 delta);
    void EndDrag(glm::vec2 position);

    void TrackSwipeDirections(glm::vec2 position, glm::vec2 delta);
    void DetectSwipes(glm::vec2 position);
    float SwipeThreshold(float firstSensitivity, float secondSensitivity, int count) const;
    void MoveDynamicAnchor(glm::vec2 pointer, float step);

    FrameRoutine FrameWatch();
    void WatchRest();
    float AreaScaled(float pixels) const;

    MInputSettings _settings;
    MInputScaledDistances _scaled;
    WeakRef<RectTransform> _presetAnchor;

    // The pointer that owns the stroke, and the one whose drag is going on (the up comes first).
    std::optional<int> _strokePointer;
    std::optional<int> _dragPointer;
    glm::vec2 _strokePosition{0.0f};

    // Tap and hold.
    double _tapDownTime = 0.0;
    double _holdDownTime = 0.0;

    // Swipes.
    int _horizontalSwipesCount = 0;
    int _verticalSwipesCount = 0;
    int _directionalSwipesCount = 0;
    float _swipeStartPositionX = 0.0f;
    float _swipeStartPositionY = 0.0f;
    glm::vec2 _directionalSwipeStartPosition{0.0f};
    SwipeDirection _swipeHorizontalDirection = SwipeDirection::None;
    SwipeDirection _swipeVerticalDirection = SwipeDirection::None;
    glm::vec2 _directionalSwipeDir{0.0f};
    glm::vec2 _currentPosition{0.0f};
    glm::vec2 _earlierPosition{0.0f};
    // Drag positions waiting to become the earlier position: when, and where. Events are handled
    // before the frame's clock moves on, so the frame's watch stamps them with the frame's time.
    struct DelayedPosition {
        std::optional<double> Due;
        glm::vec2 Position;
    };
    std::deque<DelayedPosition> _delayedPositions;
    // Movement of the stroke since the last rest watch: the free-swipe rest test's delta.
    glm::vec2 _frameDelta{0.0f};
    bool _restWatching = false;

    // Static joystick.
    glm::vec2 _staticAnchor{0.0f};

    // Pointer movement.
    glm::vec2 _movementFrom{0.0f};
    // When the frame of the last drag began (stamped by the watch, as the delayed positions are);
    // fresh until that frame's watch has stamped it.
    std::optional<double> _movementSetAt;
    bool _movementFresh = false;

    // Dynamic joystick.
    glm::vec2 _dynamicAnchor{0.0f};
    glm::vec2 _dynamicPointer{0.0f};

    // Raw events.
    glm::vec2 _rawDragFrom{0.0f};
};

} // namespace wf
