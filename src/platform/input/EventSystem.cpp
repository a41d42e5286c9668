/*
 * Routes each platform pointer event through per-pointer state to handlers on scene objects.
 * Handle picks the path by event type. Down, Move, Release and Scroll first call MoveTo, which
 * raycasts and updates hover, then pass their own events to Send, which refreshes the event data
 * and calls Execute on the target. Targets are weak references chosen at the press, so later moves
 * and the release reach the same object wherever the pointer is. Enabled systems share one list,
 * whose last entry is the one that reacts.
 */
#include "platform/input/EventSystem.h"

#include "platform/input/EventTrigger.h"
#include "platform/input/PointerHandlers.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace wf {
namespace {

// Ordered by enabling, the latest at the back. When that one is disabled and removed, the system
// before it becomes current again without having to subscribe anew.
std::vector<EventSystem*>& EventSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Pointer ids from this value up are fingers; lower ones, negative ids included, are treated as
// hovering pointers such as the mouse. So 99 is not a touch and 100 is.
constexpr int FirstTouchId = 100;

SceneObject* ParentOf(SceneObject* o) {
    Transform* parent = o->GetTransform().Parent();
    return parent ? &parent->Object() : nullptr;
}

bool IsTouch(int pointerId) {
    return pointerId >= FirstTouchId;
}

// Calls the handler interface of the type on b, if b implements it; true when it does.
bool CallInterface(Behaviour& b, PointerEventType type, const PointerEventData& d) {
    switch (type) {
    case PointerEventType::PointerEnter:
        if (auto* h = dynamic_cast<IPointerEnterHandler*>(&b)) {
            h->OnPointerEnter(d);
            return true;
        }
        return false;
    case PointerEventType::PointerExit:
        if (auto* h = dynamic_cast<IPointerExitHandler*>(&b)) {
            h->OnPointerExit(d);
            return true;
        }
        return false;
    case PointerEventType::PointerDown:
        if (auto* h = dynamic_cast<IPointerDownHandler*>(&b)) {
            h->OnPointerDown(d);
            return true;
        }
        return false;
    case PointerEventType::PointerUp:
        if (auto* h = dynamic_cast<IPointerUpHandler*>(&b)) {
            h->OnPointerUp(d);
            return true;
        }
        return false;
    case PointerEventType::PointerClick:
        if (auto* h = dynamic_cast<IPointerClickHandler*>(&b)) {
            h->OnPointerClick(d);
            return true;
        }
        return false;
    case PointerEventType::BeginDrag:
        if (auto* h = dynamic_cast<IBeginDragHandler*>(&b)) {
            h->OnBeginDrag(d);
            return true;
        }
        return false;
    case PointerEventType::Drag:
        if (auto* h = dynamic_cast<IDragHandler*>(&b)) {
            h->OnDrag(d);
            return true;
        }
        return false;
    case PointerEventType::EndDrag:
        if (auto* h = dynamic_cast<IEndDragHandler*>(&b)) {
            h->OnEndDrag(d);
            return true;
        }
        return false;
    case PointerEventType::Scroll:
        if (auto* h = dynamic_cast<IScrollHandler*>(&b)) {
            h->OnScroll(d);
            return true;
        }
        return false;
    }
    return false;
}

// Must cover the same types as CallInterface. HasHandler relies on this answer to choose a target
// and Execute relies on the other to call it, so a type present in just one of them would pick
// objects that hear nothing, or skip objects that could answer.
bool Implements(const Behaviour& b, PointerEventType type) {
    switch (type) {
    case PointerEventType::PointerEnter:
        return dynamic_cast<const IPointerEnterHandler*>(&b) != nullptr;
    case PointerEventType::PointerExit:
        return dynamic_cast<const IPointerExitHandler*>(&b) != nullptr;
    case PointerEventType::PointerDown:
        return dynamic_cast<const IPointerDownHandler*>(&b) != nullptr;
    case PointerEventType::PointerUp:
        return dynamic_cast<const IPointerUpHandler*>(&b) != nullptr;
    case PointerEventType::PointerClick:
        return dynamic_cast<const IPointerClickHandler*>(&b) != nullptr;
    case PointerEventType::BeginDrag:
        return dynamic_cast<const IBeginDragHandler*>(&b) != nullptr;
    case PointerEventType::Drag:
        return dynamic_cast<const IDragHandler*>(&b) != nullptr;
    case PointerEventType::EndDrag:
        return dynamic_cast<const IEndDragHandler*>(&b) != nullptr;
    case PointerEventType::Scroll:
        return dynamic_cast<const IScrollHandler*>(&b) != nullptr;
    }
    return false;
}

// One of the three drag types is enough to become the drag target, so an object that handles
// EndDrag alone still captures the drag; Execute then finds nothing to call for the other two.
bool HandlesDrag(const SceneObject& o) {
    return EventSystem::HasHandler(o, PointerEventType::BeginDrag) ||
           EventSystem::HasHandler(o, PointerEventType::Drag) ||
           EventSystem::HasHandler(o, PointerEventType::EndDrag);
}

ISelectHandler* SelectHandlerOf(const SceneObject& o) {
    for (const auto& b : o.Behaviours()) {
        if (b->IsActiveAndEnabled()) {
            if (auto* s = dynamic_cast<ISelectHandler*>(b.get())) {
                return s;
            }
        }
    }
    return nullptr;
}

} // namespace

EventSystem* EventSystem::Current() {
    return EventSystems().empty() ? nullptr : EventSystems().back();
}

void EventSystem::OnEnabled() {
    EventSystems().push_back(this);
    // Without a running engine at this moment the system is still listed as current but receives
    // no platform events until it is enabled again.
    if (Engine::HasCurrent()) {
        _events = Engine::Current().PlatformEvents().Subscribe([this](const PlatformEvent& e) { Handle(e); });
    }
}

void EventSystem::OnDisabled() {
    _events.Dispose();
    // Nothing may stay pressed or dragged while nobody listens: end every pointer as cancelled.
    std::vector<int> ids;
    // Ids are copied and looked up again because Release runs handlers, and the map must not be
    // iterated while they could change it.
    for (auto& [id, p] : _pointers) {
        ids.push_back(id);
    }
    for (int id : ids) {
        auto it = _pointers.find(id);
        if (it != _pointers.end()) {
            Release(it->second, it->second.Data.Position, true);
        }
    }
    _pointers.clear();
    _touchOrder.clear();
    // Removed last, so handlers called by the releases above still find this system in the list.
    std::erase(EventSystems(), this);
}

glm::vec2 EventSystem::TouchPosition(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::invalid_argument(
            fmt::format("index: {} is not one of the {} touches", index, TouchCount()));
    }
    // The lookup relies on every id in _touchOrder having an entry in _pointers: Down adds an id
    // for a pointer already tracked, and Forget drops both. With fingers 101 then 100 down, index
    // 0 is finger 101.
    return _pointers.at(_touchOrder[size_t(index)]).Data.Position;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    // Points into a map node, so it stays valid while other pointers come and go, and ends when
    // this pointer is forgotten or the system is disabled.
    return it == _pointers.end() ? nullptr : &it->second.Data;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.OverUi;
}

void EventSystem::SetSelected(SceneObject* object) {
    SceneObject* old = _selected.Get();
    if (old == object) {
        return;
    }
    // Stored before the callbacks, so a handler that asks for Selected() already gets the new
    // object. An old object that has been destroyed reads as null and gets no OnDeselect.
    _selected = WeakRef<SceneObject>(object);
    if (old) {
        if (ISelectHandler* h = SelectHandlerOf(*old)) {
            h->OnDeselect();
        }
    }
    if (object) {
        if (ISelectHandler* h = SelectHandlerOf(*object)) {
            h->OnSelect();
        }
    }
}

bool EventSystem::HasHandler(const SceneObject& object, PointerEventType type) {
    for (const auto& b : object.Behaviours()) {
        if (!b->IsActiveAndEnabled()) {
            continue;
        }
        if (Implements(*b, type)) {
            return true;
        }
        if (auto* t = dynamic_cast<const EventTrigger*>(b.get()); t && t->Handles(type)) {
            return true;
        }
    }
    return false;
}

SceneObject* EventSystem::FindHandler(SceneObject* object, PointerEventType type) {
    for (SceneObject* o = object; o; o = ParentOf(o)) {
        if (HasHandler(*o, type)) {
            return o;
        }
    }
    return nullptr;
}

bool EventSystem::Execute(SceneObject& object, PointerEventType type, const PointerEventData& data) {
    // Snapshot: a handler may add behaviours to the object.
    std::vector<Behaviour*> behaviours;
    for (const auto& b : object.Behaviours()) {
        behaviours.push_back(b.get());
    }
    bool handled = false;
    for (Behaviour* b : behaviours) {
        if (!b->IsActiveAndEnabled()) {
            continue;
        }
        // The call stands left of the || so that it runs even when an earlier behaviour already
        // handled the event; swapped, short-circuiting would stop after the first. A behaviour
        // disabled by an earlier handler is skipped by the check above.
        handled = CallInterface(*b, type, data) || handled;
        if (auto* t = dynamic_cast<EventTrigger*>(b); t && t->Handles(type)) {
            t->Dispatch(type, data);
            handled = true;
        }
    }
    return handled;
}

void EventSystem::Handle(const PlatformEvent& e) {
    // Every enabled system stays subscribed, so this check keeps one event from being delivered
    // once per system.
    if (Current() != this) {
        return;
    }
    switch (e.Type) {
    case PlatformEventType::PointerDown: {
        PointerState& p = Track(e.PointerId, e.Position);
        if (p.Down) {
            Release(p, e.Position, true); // a second down without an up: the first press is lost
        }
        Down(p, e.Position);
        return;
    }
    case PlatformEventType::PointerMove: {
        if (IsTouch(e.PointerId) && !_pointers.contains(e.PointerId)) {
            return; // a finger that is not down does not hover
        }
        Move(Track(e.PointerId, e.Position), e.Position);
        return;
    }
    case PlatformEventType::PointerUp:
    case PlatformEventType::PointerCancel: {
        auto it = _pointers.find(e.PointerId);
        if (it == _pointers.end()) {
            return;
        }
        bool cancelled = e.Type == PlatformEventType::PointerCancel;
        Release(it->second, e.Position, cancelled);
        // Forgetting sends exit to everything still hovered, after the up, click and end drag from
        // Release. A mouse released normally keeps its entry and so its hover.
        if (IsTouch(e.PointerId) || cancelled) {
            Forget(e.PointerId);
        }
        return;
    }
    case PlatformEventType::Wheel:
        Scroll(e.PointerId, e.Position, e.WheelDelta);
        return;
    default:
        return;
    }
}

EventSystem::PointerState& EventSystem::Track(int pointerId, glm::vec2 position) {
    // An existing entry keeps its old position, which MoveTo needs for the delta. A new one starts
    // at the given position, so its first delta is zero.
    auto [it, added] = _pointers.try_emplace(pointerId);
    if (added) {
        it->second.Data.PointerId = pointerId;
        it->second.Data.Position = position;
    }
    return it->second;
}

void EventSystem::Forget(int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) {
        return;
    }
    UpdateHover(it->second, nullptr);
    std::erase(_touchOrder, pointerId);
    _pointers.erase(pointerId);
}

// The event data carries raw pointers, so they are resolved from the weak references again before
// each send; a target destroyed by an earlier handler becomes null here. Used is cleared so that
// each send starts unused.
void EventSystem::RefreshData(PointerState& p) {
    p.Data.PointerPress = p.Press.Get();
    p.Data.PointerDrag = p.Drag.Get();
    p.Data.PointerEnter = p.Hovered.empty() ? nullptr : p.Hovered.front().Get();
    p.Data.Used = false;
}

void EventSystem::Send(PointerState& p, const WeakRef<SceneObject>& target, PointerEventType type) {
    if (SceneObject* o = target.Get()) {
        RefreshData(p);
        Execute(*o, type, p.Data);
    }
}

SceneObject* EventSystem::MoveTo(PointerState& p, glm::vec2 position) {
    // Taken before the position is overwritten: from (10, 10) to (14, 7) gives (4, -3).
    p.Data.Delta = position - p.Data.Position;
    p.Data.Position = position;
    Raycaster::RaycastAll(position, _results);
    SceneObject* hit = nullptr;
    p.OverUi = false;
    p.Data.WorldPosition = glm::vec3(0.0f);
    if (!_results.empty()) {
        hit = _results.front().Object;
        p.OverUi = _results.front().IsUi;
        p.Data.WorldPosition = _results.front().WorldPosition;
    }
    UpdateHover(p, hit);
    return hit;
}

// Compares the old and new parent chains, so shared ancestors hear nothing. Moving from button A
// to button B inside panel P turns [A, P] into [B, P]: A gets exit, B gets enter, P neither. A
// null hit gives an empty chain and exits everything.
void EventSystem::UpdateHover(PointerState& p, SceneObject* hit) {
    std::vector<WeakRef<SceneObject>> chain;
    for (SceneObject* o = hit; o; o = ParentOf(o)) {
        chain.emplace_back(o);
    }
    auto contains = [](const std::vector<WeakRef<SceneObject>>& list, const WeakRef<SceneObject>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    std::vector<WeakRef<SceneObject>> old = std::move(p.Hovered);
    // Exits are sent while PointerEnter still names the old object; enters after it changed.
    p.Hovered = old;
    for (const WeakRef<SceneObject>& o : old) {
        if (o.Get() && !contains(chain, o)) {
            Send(p, o, PointerEventType::PointerExit);
        }
    }
    p.Hovered = chain;
    for (const WeakRef<SceneObject>& o : chain) {
        if (!contains(old, o)) {
            Send(p, o, PointerEventType::PointerEnter);
        }
    }
}

void EventSystem::Down(PointerState& p, glm::vec2 position) {
    SceneObject* hit = MoveTo(p, position);
    p.Data.Delta = glm::vec2(0.0f);
    p.Data.PressPosition = position;
    p.Data.Dragging = false;
    p.Data.Cancelled = false;
    p.Down = true;
    p.EligibleForClick = true;
    if (IsTouch(p.Data.PointerId) &&
        std::find(_touchOrder.begin(), _touchOrder.end(), p.Data.PointerId) == _touchOrder.end()) {
        _touchOrder.push_back(p.Data.PointerId);
    }

    SceneObject* press = FindHandler(hit, PointerEventType::PointerDown);
    // The nearest down handler wins even if a click handler lies closer to the hit. With no down
    // handler the click handler becomes the press target, and it is sent no down event.
    p.Press = WeakRef<SceneObject>(press ? press : FindHandler(hit, PointerEventType::PointerClick));
    SceneObject* drag = nullptr;
    for (SceneObject* o = hit; o && !drag; o = ParentOf(o)) {
        if (HandlesDrag(*o)) {
            drag = o;
        }
    }
    p.Drag = WeakRef<SceneObject>(drag);
    if (press) {
        Send(p, p.Press, PointerEventType::PointerDown);
    }
    // Selected after the down, so a button goes straight to pressed rather than through selected.
    SceneObject* selectable = nullptr;
    for (SceneObject* o = hit; o && !selectable; o = ParentOf(o)) {
        if (SelectHandlerOf(*o)) {
            selectable = o;
        }
    }
    // Pressing where nothing is selectable passes null, which clears the selection.
    SetSelected(selectable);
}

void EventSystem::Move(PointerState& p, glm::vec2 position) {
    MoveTo(p, position);
    if (!p.Down) {
        return;
    }
    // Measured from the press point, not the last move: pressed at (100, 100), a move to (106,
    // 108) is exactly 10 pixels and starts a drag at the default threshold. Without a drag target
    // no drag begins, so the click survives any distance. The move that begins a drag also sends
    // the first Drag below.
    if (!p.Data.Dragging && p.Drag.Get() && glm::length(position - p.Data.PressPosition) >= DragThreshold) {
        p.Data.Dragging = true;
        p.EligibleForClick = false;
        Send(p, p.Drag, PointerEventType::BeginDrag);
    }
    if (p.Data.Dragging) {
        Send(p, p.Drag, PointerEventType::Drag);
    }
}

void EventSystem::Release(PointerState& p, glm::vec2 position, bool cancelled) {
    SceneObject* hit = MoveTo(p, position);
    if (!p.Down) {
        return;
    }
    p.Down = false;
    p.Data.Cancelled = cancelled;
    Send(p, p.Press, PointerEventType::PointerUp);
    // The search climbs from the release position, so letting go over a label inside a button
    // still clicks the button.
    if (!cancelled && p.EligibleForClick && p.Press.Get() &&
        FindHandler(hit, PointerEventType::PointerClick) == p.Press.Get()) {
        Send(p, p.Press, PointerEventType::PointerClick);
    }
    // Dragging stays set through up and end drag, so their handlers can tell that a drag was under
    // way.
    if (p.Data.Dragging) {
        Send(p, p.Drag, PointerEventType::EndDrag);
    }
    p.Data.Dragging = false;
    p.EligibleForClick = false;
    p.Press = {};
    p.Drag = {};
    std::erase(_touchOrder, p.Data.PointerId);
    // Clears the press and drag pointers in the stored data as well, since Pointer() hands that
    // data out between events.
    RefreshData(p);
}

void EventSystem::Scroll(int pointerId, glm::vec2 position, float delta) {
    PointerState& p = Track(pointerId, position);
    MoveTo(p, position);
    p.Data.ScrollDelta = delta;
    // MoveTo may have sent enter/exit handlers that raycast again; take this position's answers.
    Raycaster::RaycastAll(position, _results);
    // Copied because a scroll handler may raycast and refill _results during the loop.
    std::vector<RaycastResult> results = _results;
    for (const RaycastResult& r : results) {
        // Each hit is tried front to back, parents included. For a map object without a handler in
        // front of one with it, the first falls through and the second gets the wheel; then the
        // loop stops.
        if (SceneObject* target = FindHandler(r.Object, PointerEventType::Scroll)) {
            Send(p, WeakRef<SceneObject>(target), PointerEventType::Scroll);
            break;
        }
        if (r.IsUi) {
            break; // the UI keeps the wheel from the map beneath it
        }
    }
    // The delta belongs to this one event; left set, it would show up in the pointer's next move
    // or press.
    p.Data.ScrollDelta = 0.0f;
}

} // namespace wf
