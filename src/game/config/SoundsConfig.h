// Music and sound clips with their volumes, by kind; clips are sound names resolved by the sound
// service. Loaded from content/config/SoundsConfig.json.
#pragma once

#include "game/config/ConfigEnums.h"
#include "game/config/ConfigReference.h"

#include <map>
#include <string>

namespace wf {

struct AudioClipParameters {
    std::string Clip; // sound name
    float Volume = 1.0f;

    template <class F> void Fields(F& f) {
        f("Clip", Clip);
        f("Volume", Volume);
    }
};

struct SoundsConfig {
    static constexpr const char* FileName = "SoundsConfig.json";

    std::map<MusicTypes, AudioClipParameters> Music;
    std::map<SoundTypes, AudioClipParameters> Sounds;

    template <class F> void Fields(F& f) {
        f("Music", Music);
        f("Sounds", Sounds);
    }

    // Volumes must lie in 0..1; a kind without an entry is a warning (it plays nothing).
    void Validate(ConfigIssues& issues) const;
    void CollectReferences(std::vector<ConfigReference>& out) const;
};

} // namespace wf
