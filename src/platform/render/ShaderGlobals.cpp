/*
 * Forwards calls to one process-wide table, so values set by name or by id reach whichever device
 * ApplyTo is given.
 */
#include "platform/render/ShaderGlobals.h"

#include "platform/loop/RunState.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ShaderValueTable.h"

namespace wf {
namespace {

// Built on first use, so callers do not depend on the order in which static objects of other files
// are initialised.
ShaderValueTable& Table() {
    static ShaderValueTable table;
    // A value set in one headless test must not leak into the next engine's frames.
    static const RunState::Reset reset{&ShaderGlobals::Reset};
    return table;
}

} // namespace

int ShaderGlobals::PropertyToId(std::string_view name) {
    return Table().IdOf(name);
}

void ShaderGlobals::SetFloat(int id, float value) {
    Table().Set(id, value);
}

void ShaderGlobals::SetFloat(std::string_view name, float value) {
    Table().Set(name, value);
}

float ShaderGlobals::GetFloat(std::string_view name, float fallback) {
    return Table().Get(name).value_or(fallback);
}

void ShaderGlobals::ApplyTo(RenderDevice& device) {
    for (const ShaderValueTable::Entry& e : Table().Entries()) {
        // An entry can exist without a value, from PropertyToId alone or after Reset; nothing is
        // sent for it.
        if (e.IsSet) {
            device.SetGlobalFloat(e.Name, e.Value);
        }
    }
}

void ShaderGlobals::Reset() {
    Table().ForgetValues();
}

} // namespace wf
