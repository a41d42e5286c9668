// A list of pointer-event entries on one scene object: each entry is an event type and a callback.
// The event system calls every entry of the event's type, in list order.
#pragma once

#include "platform/input/PointerEventData.h"
#include "platform/scene/Behaviour.h"

#include <functional>
#include <vector>

namespace wf {

class EventTrigger : public Behaviour {
public:
    struct Entry {
        PointerEventType EventId;
        std::function<void(const PointerEventData&)> Callback;
    };

    std::vector<Entry> Triggers;

    // Calls every entry of that type (entries added by a callback wait for the next event).
    void Dispatch(PointerEventType type, const PointerEventData& data);
    bool Handles(PointerEventType type) const;
};

} // namespace wf
