// Turns the platform's pointer events into pointer events on scene objects and UI.
//
// Each pointer (the mouse, every finger) is tracked on its own. Under each position the
// raycasters are asked (UI first, then the map through the main camera, then the input catcher)
// and the first answer is the object under the pointer. Events go to the nearest object, from
// that one up through its parents, that handles them (an EventTrigger entry or a handler
// interface from PointerHandlers.h):
//   down      to the pointer-down handler (or, without one, the click handler): the press target
//   up        to the press target, wherever the pointer is released
//   click     to the press target, when released over it and no drag began
//   drag      begin once the pointer is DragThreshold pixels from where it went down, then drag
//             on every move, end on release: all three to the drag handler found at the down
//   enter/exit to every object of the hierarchy under the pointer it enters or leaves, also
//             while a drag that began elsewhere is going on
//   scroll    (mouse wheel) to the nearest scroll handler; map objects without one let it through
//             to what is behind them, the UI does not
// A cancelled pointer (it left the window) ends its drag, hears up and exit, never click. A
// finger that is lifted is forgotten; the mouse keeps hovering.
//
// Only the most recently enabled event system handles events. Holds weak references to what it
// pressed, drags and hovers, so a destroyed object is simply dropped.
#pragma once

#include "platform/input/PointerEventData.h"
#include "platform/input/Raycaster.h"
#include "platform/loop/PlatformEvent.h"
#include "platform/reactive/Subscription.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/LifeFlag.h"

#include <map>
#include <vector>

namespace wf {

class SceneObject;

class EventSystem : public Behaviour {
public:
    static constexpr float DefaultDragThreshold = 10.0f;
    // Pixels a pressed pointer must move before a drag begins.
    float DragThreshold = DefaultDragThreshold;

    // The event system handling events (the most recently enabled one), or null.
    static EventSystem* Current();

    // Fingers down now, in the order they went down (the mouse is not a touch).
    int TouchCount() const { return int(_touchOrder.size()); }
    // Screen position of the index-th touch; throws std::invalid_argument for a bad index.
    glm::vec2 TouchPosition(int index) const;
    // The latest event data of a pointer, or null when it is not tracked.
    const PointerEventData* Pointer(int pointerId) const;
    // True when the pointer is tracked and the object under it is UI.
    bool IsPointerOverUi(int pointerId) const;

    // The selected object (a press selects the nearest ISelectHandler under it), or null.
    SceneObject* Selected() const { return _selected.Get(); }
    // Deselects the current object and selects this one (null: none).
    void SetSelected(SceneObject* object);

    // True when an active and enabled behaviour of the object handles the type.
    static bool HasHandler(const SceneObject& object, PointerEventType type);
    // The object itself or its nearest parent that handles the type; null when none does.
    static SceneObject* FindHandler(SceneObject* object, PointerEventType type);
    // Calls the object's handlers of that type; false when it has none.
    static bool Execute(SceneObject& object, PointerEventType type, const PointerEventData& data);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct PointerState {
        PointerEventData Data;
        bool Down = false;
        bool EligibleForClick = false;
        bool OverUi = false;
        WeakRef<SceneObject> Press;
        WeakRef<SceneObject> Drag;
        // The object under the pointer and its parents, the object first.
        std::vector<WeakRef<SceneObject>> Hovered;
    };

    void Handle(const PlatformEvent& e);
    PointerState& Track(int pointerId, glm::vec2 position);
    // Moves the pointer to the position, raycasts and sends enter/exit; returns the hit.
    SceneObject* MoveTo(PointerState& p, glm::vec2 position);
    void UpdateHover(PointerState& p, SceneObject* hit);
    void Down(PointerState& p, glm::vec2 position);
    void Move(PointerState& p, glm::vec2 position);
    void Release(PointerState& p, glm::vec2 position, bool cancelled);
    void Scroll(int pointerId, glm::vec2 position, float delta);
    void Forget(int pointerId);
    void Send(PointerState& p, const WeakRef<SceneObject>& target, PointerEventType type);
    void RefreshData(PointerState& p);

    std::map<int, PointerState> _pointers;
    std::vector<int> _touchOrder;
    std::vector<RaycastResult> _results; // reused by every raycast
    WeakRef<SceneObject> _selected;
    Subscription _events;
};

} // namespace wf
