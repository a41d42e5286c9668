// wayfare-soundgen: writes the game's synthesised sounds as WAV files into a folder (by default
// content/sounds of the source tree), one file per clip named after it.
#include "platform/audio/WavFile.h"
#include "soundgen/SoundGenerator.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

int Run(int argc, char** argv) {
    CLI::App app{"Writes the game's synthesised sound clips as WAV files"};
    std::string out = WAYFARE_CONTENT_DIR "/sounds";
    app.add_option("--out", out, "the folder to write into");
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (const wf::AudioClip& clip : wf::soundgen::AllClips()) {
        const std::filesystem::path file = std::filesystem::path(out) / (clip.Name + ".wav");
        const std::vector<std::uint8_t> bytes = wf::WavFile::Write(clip);
        std::ofstream stream(file, std::ios::binary);
        stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!stream) {
            std::fprintf(stderr, "wayfare-soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s: %.2f s, %zu bytes\n", file.string().c_str(), clip.Seconds(), bytes.size());
    }
    return 0;
}

} // namespace

// A folder that cannot be made or written is reported rather than left to abort().
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wayfare-soundgen: %s\n", e.what());
        return 1;
    }
}
