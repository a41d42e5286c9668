#include "platform/render/ShaderGlobals.h"

#include "platform/loop/Engine.h"
#include "platform/render/RenderDevice.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace wf {
namespace {

struct Global {
    std::string Name;
    float Value = 0.0f;
    bool Set = false;
};

std::vector<Global>& Table() {
    static std::vector<Global> table;
    // A value set in one headless test must not leak into the next engine's frames.
    static const bool registered = (Engine::RegisterRunReset(&ShaderGlobals::Reset), true);
    (void)registered;
    return table;
}

} // namespace

int ShaderGlobals::PropertyToId(std::string_view name) {
    auto& table = Table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].Name == name) {
            return int(i);
        }
    }
    table.push_back({std::string(name)});
    return int(table.size() - 1);
}

void ShaderGlobals::SetFloat(int id, float value) {
    auto& table = Table();
    if (id < 0 || std::size_t(id) >= table.size()) {
        throw std::invalid_argument("id: no shader global " + std::to_string(id));
    }
    table[std::size_t(id)].Value = value;
    table[std::size_t(id)].Set = true;
}

void ShaderGlobals::SetFloat(std::string_view name, float value) {
    SetFloat(PropertyToId(name), value);
}

float ShaderGlobals::GetFloat(std::string_view name, float fallback) {
    for (const Global& g : Table()) {
        if (g.Name == name) {
            return g.Set ? g.Value : fallback;
        }
    }
    return fallback;
}

void ShaderGlobals::ApplyTo(RenderDevice& device) {
    for (const Global& g : Table()) {
        if (g.Set) {
            device.SetGlobalFloat(g.Name, g.Value);
        }
    }
}

void ShaderGlobals::Reset() {
    for (Global& g : Table()) {
        g.Set = false;
    }
}

} // namespace wf
