// The configuration records loaded for this run, where code that is not handed a record (the
// curve presets) finds it.
//
// Owns the installed ConfigSet until it is replaced or cleared. The application installs what the
// loader gave before the main scene is built.
#pragma once

#include "game/config/ConfigSet.h"

#include <memory>

namespace wf {

class ConfigAssets {
public:
    // Takes the records for the rest of the run (replacing any installed before).
    static void Install(std::unique_ptr<ConfigSet> set);
    // The installed records, or null before Install.
    static const ConfigSet* Loaded();
    static void Clear();
};

} // namespace wf
