// The game's sound clips, read once at start from a folder of WAV files (content/sounds) and
// found by name: a file "ui_button_click.wav" is the clip "ui_button_click".
//
// Owns the clips (shared with the sources playing them). A file that cannot be read is an error
// naming the file and what was wrong; the other clips still load.
#pragma once

#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class AudioClipLibrary {
public:
    // Every .wav file of the folder; one "<file>: <what>" line in errors per file that fails. A
    // folder that does not exist gives an empty library (the records naming clips report it).
    static AudioClipLibrary LoadFolder(const std::filesystem::path& folder, std::vector<std::string>& errors);

    // Adds or replaces a clip under its name.
    void Add(AudioClip clip);
    // The clip of that name, or null.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    size_t Count() const { return _clips.size(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
};

} // namespace wf
