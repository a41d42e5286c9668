// Named shader values set by code that never sees the renderer (the map camera publishes its zoom
// as "_Scale"): a process-wide table that every Renderer hands to its device when a frame begins.
//
// Owns the table. Ids are stable for the whole process, so a caller can look a name up once and
// keep the id; a new engine run forgets the values but keeps the ids.
#pragma once

#include <string_view>

namespace wf {

class RenderDevice;

class ShaderGlobals {
public:
    // The id of a name, the same on every call; a new name gets the next id.
    static int PropertyToId(std::string_view name);
    // Sets the value now and for every later frame. Throws std::invalid_argument naming `id` for an
    // id PropertyToId never gave.
    static void SetFloat(int id, float value);
    static void SetFloat(std::string_view name, float value);
    // The value set last, or fallback when none was set in this run.
    static float GetFloat(std::string_view name, float fallback = 0.0f);
    // Hands every value set in this run to the device.
    static void ApplyTo(RenderDevice& device);
    // Forgets every value (ids stay valid); a new engine run does this.
    static void Reset();
};

} // namespace wf
