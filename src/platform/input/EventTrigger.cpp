#include "platform/input/EventTrigger.h"

namespace wf {

void EventTrigger::Dispatch(PointerEventType type, const PointerEventData& data) {
    // Copy: a callback may replace or remove entries of this very list.
    std::vector<Entry> entries = Triggers;
    for (const Entry& e : entries) {
        if (e.EventId == type && e.Callback) {
            e.Callback(data);
        }
    }
}

bool EventTrigger::Handles(PointerEventType type) const {
    for (const Entry& e : Triggers) {
        if (e.EventId == type) {
            return true;
        }
    }
    return false;
}

} // namespace wf
