/*
 * Keeps the installed records in one function-local slot, made on first use together with a
 * RunState hook that clears it.
 */
#include "game/config/ConfigAssets.h"

#include "platform/loop/RunState.h"

namespace wf {
namespace {
std::unique_ptr<ConfigSet>& Slot() {
    static std::unique_ptr<ConfigSet> set;
    static const RunState::Reset reset{&ConfigAssets::Clear};
    return set;
}
} // namespace

void ConfigAssets::Install(std::unique_ptr<ConfigSet> set) {
    Slot() = std::move(set);
}
// The pointer is good only until the next Install or Clear.
const ConfigSet* ConfigAssets::Loaded() {
    return Slot().get();
}
void ConfigAssets::Clear() {
    Slot().reset();
}

} // namespace wf
