// WAV reading: what the writer makes reads back sample for sample, and each kind of broken or
// foreign file is an error that says what was wrong, never a crash or a clip of garbage.
#include "platform/audio/WavFile.h"

#include "platform/audio/AudioClipLibrary.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace wf::test {
namespace {

// Eight interleaved samples in two channels make four frames. The values include both ends of the
// 16-bit range, where a sign or clamping slip would show.
AudioClip Stereo() {
    AudioClip clip;
    clip.Name = "tone";
    clip.SampleRate = 22050;
    clip.Channels = 2;
    clip.Samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    return clip;
}

TEST(WavFileTest, WhatIsWrittenReadsBackAsTheSameClip) {
    std::string error;
    const std::vector<std::uint8_t> bytes = WavFile::Write(Stereo());
    std::optional<AudioClip> back = WavFile::Read(bytes, "tone", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Samples, Stereo().Samples);
    EXPECT_EQ(back->SampleRate, 22050);
    EXPECT_EQ(back->Channels, 2);
    // Duration counts frames, not samples: 8 samples / 2 channels = 4.
    EXPECT_DOUBLE_EQ(back->Seconds(), 4.0 / 22050.0);
}

// Starts from a valid 60-byte file, 44 bytes of headers and 16 of samples, and spoils one thing at
// a time, so the expected message can come from that change alone.
TEST(WavFileTest, BrokenOrForeignFilesAreErrorsSayingWhatWasWrong) {
    struct Case {
        const char* What;
        size_t At; // byte to change, or the new length when Truncate
        int Value; // -1: truncate at At
        const char* Error;
    };
    // The offsets follow the canonical WAV layout: format tag at 20, channels at 22, bits per
    // sample at 34, data size at 40. Fields are little-endian, so changing the low byte sets these
    // small values. Size 0xFF claims 255 bytes where 16 follow, and a cut at 30 leaves 10 of the
    // 16 format bytes.
    const Case cases[] = {
        {"not a RIFF file", 0, 'X', "expected a RIFF WAVE file"},
        {"8-bit samples", 34, 8, "expected 16-bit PCM, found format 1 with 8 bits"},
        {"compressed", 20, 3, "expected 16-bit PCM, found format 3"},
        {"six channels", 22, 6, "expected 1 or 2 channels, found 6"},
        {"a data chunk longer than the file", 40, 0xFF, "found the file ending first"},
        {"cut inside the format chunk", 30, -1,
         "expected a chunk of 16 bytes at byte 12, found the file ending first"},
        {"cut after the RIFF header", 12, -1, "expected a format chunk, found none"},
        {"no data chunk", 36, -1, "expected a data chunk, found none"},
        {"an empty file", 0, -1, "expected a RIFF WAVE file"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = WavFile::Write(Stereo());
        if (c.Value < 0) {
            bytes.resize(c.At);
        } else {
            bytes[c.At] = std::uint8_t(c.Value);
        }
        std::string error;
        EXPECT_FALSE(WavFile::Read(bytes, "broken", error)) << c.What;
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.What << ": " << error;
    }
}

TEST(AudioClipLibraryTest, AFolderGivesEveryReadableClipByNameAndNamesTheFilesThatFail) {
    // The process id keeps test processes running side by side out of one another's folder, and
    // the removal clears leftovers under the same name.
    const auto folder = std::filesystem::temp_directory_path() / ("wf_clips_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& file, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the folder is loaded.
        std::ofstream(folder / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("click.wav", WavFile::Write(Stereo()));
    write("broken.wav", {'R', 'I', 'F', 'F'});
    // A file that is not a WAV is passed over: it adds neither a clip nor an error.
    write("notes.txt", {'h', 'i'});

    std::vector<std::string> errors;
    AudioClipLibrary library = AudioClipLibrary::LoadFolder(folder, errors);
    EXPECT_EQ(library.Count(), 1u);
    ASSERT_TRUE(library.Contains("click"));
    EXPECT_EQ(library.Find("click")->Samples, Stereo().Samples);
    EXPECT_FALSE(library.Contains("broken"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.wav: expected a RIFF WAVE file"), std::string::npos) << errors[0];

    // An absent folder gives an empty library and is not reported as an error.
    errors.clear();
    EXPECT_EQ(AudioClipLibrary::LoadFolder(folder / "absent", errors).Count(), 0u);
    EXPECT_TRUE(errors.empty());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace wf::test
