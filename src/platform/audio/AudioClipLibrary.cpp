/*
 * Builds a lookup from clip name to sound out of the .wav files directly inside one folder. A file
 * that cannot be read or parsed adds a line to `errors` and is skipped, so the other clips still
 * load.
 */
#include "platform/audio/AudioClipLibrary.h"

#include "platform/audio/WavFile.h"
#include "platform/core/ReadWholeFile.h"

#include <system_error>

namespace wf {

AudioClipLibrary AudioClipLibrary::LoadFolder(const std::filesystem::path& folder,
                                              std::vector<std::string>& errors) {
    AudioClipLibrary library;
    std::error_code ec;
    // A missing folder gives an empty library and no error.
    if (!std::filesystem::is_directory(folder, ec)) {
        return library;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& file = entry.path();
        // The comparison is case-sensitive, so "hit.WAV" is skipped.
        if (file.extension() != ".wav") {
            continue;
        }
        const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
        if (!bytes) {
            errors.push_back(file.string() + ": expected a readable file, found one that cannot be opened");
            continue;
        }
        std::string error;
        std::optional<AudioClip> clip = WavFile::Read(*bytes, file.stem().string(), error);
        if (!clip) {
            errors.push_back(file.string() + ": " + error);
            continue;
        }
        library.Add(std::move(*clip));
    }
    if (ec) {
        errors.push_back(folder.string() + ": expected a readable folder, found " + ec.message());
    }
    return library;
}

void AudioClipLibrary::Add(AudioClip clip) {
    // Copy the name first, because the assignment below moves the clip away before the key is
    // used. A duplicate name replaces the earlier clip, which lives on for those still holding its
    // pointer.
    std::string name = clip.Name;
    _clips[std::move(name)] = std::make_shared<const AudioClip>(std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

} // namespace wf
