/*
 * Numbers the queried types from 0 and records each cast's answer under its number.
 */
#include "platform/scene/BehaviourType.h"

namespace wf {

int BehaviourType::NewQueryId() {
    static int next = 0;
    return next++;
}

std::ptrdiff_t BehaviourType::Learn(int id, std::ptrdiff_t offset) const {
    if (id >= int(_offsets.size())) {
        // With 2 entries, id 5 grows the table to 6, and 2 to 4 stay Unknown.
        _offsets.resize(std::size_t(id) + 1, Unknown);
    }
    _offsets[std::size_t(id)] = offset;
    return offset;
}

} // namespace wf
