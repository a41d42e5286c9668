/*
 * Converts between WAV bytes and an AudioClip. Read walks the chunks after the 12-byte header,
 * checks the format chunk when it meets it, and returns at the first data chunk; other chunks are
 * skipped. Write emits a fixed 44-byte header and then the samples. Both go through the small
 * helpers, which handle little-endian values byte by byte, so the result does not depend on the
 * machine's byte order.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <fmt/format.h>

namespace wf {

namespace {

// The read helpers check no bounds; the caller must know that the bytes are there.
std::uint32_t ReadU32(std::span<const std::uint8_t> b, size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t ReadU16(std::span<const std::uint8_t> b, size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

bool TagIs(std::span<const std::uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(std::uint8_t(v >> (8 * i)));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(std::uint8_t(tag[i]));
    }
}

} // namespace

std::optional<AudioClip> WavFile::Read(std::span<const std::uint8_t> bytes, std::string name,
                                       std::string& error) {
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        error = "expected a RIFF WAVE file, found something else";
        return std::nullopt;
    }
    AudioClip clip;
    clip.Name = std::move(name);
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the bytes, so this subtraction cannot wrap, whereas
        // body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error =
                fmt::format("expected a chunk of {} bytes at byte {}, found the file ending first", size, at);
            return std::nullopt;
        }
        if (TagIs(bytes, at, "fmt ")) {
            if (size < 16) {
                error = "expected a format chunk of 16 bytes or more, found a shorter one";
                return std::nullopt;
            }
            const std::uint16_t format = ReadU16(bytes, body);
            const std::uint16_t bits = ReadU16(bytes, body + 14);
            clip.Channels = ReadU16(bytes, body + 2);
            clip.SampleRate = int(ReadU32(bytes, body + 4));
            if (format != 1 || bits != 16) {
                error = fmt::format("expected 16-bit PCM, found format {} with {} bits", format, bits);
                return std::nullopt;
            }
            if (clip.Channels < 1 || clip.Channels > 2) {
                error = fmt::format("expected 1 or 2 channels, found {}", clip.Channels);
                return std::nullopt;
            }
            // A rate too large for int turns negative in the cast above and is refused here as
            // well.
            if (clip.SampleRate < 8000 || clip.SampleRate > 96000) {
                error =
                    fmt::format("expected a sample rate from 8000 to 96000 Hz, found {}", clip.SampleRate);
                return std::nullopt;
            }
            haveFormat = true;
        } else if (TagIs(bytes, at, "data")) {
            if (!haveFormat) {
                error = "expected the format chunk before the data, found the data first";
                return std::nullopt;
            }
            // Only whole frames are kept: 10 bytes of stereo give 10 / 4 = 2 frames, so 4 samples,
            // and the last 2 bytes are dropped.
            const size_t frameBytes = 2 * size_t(clip.Channels);
            clip.Samples.resize((size / frameBytes) * size_t(clip.Channels));
            for (size_t i = 0; i < clip.Samples.size(); ++i) {
                clip.Samples[i] = std::int16_t(ReadU16(bytes, body + 2 * i));
            }
            if (clip.Samples.empty()) {
                error = "expected sound in the data chunk, found none";
                return std::nullopt;
            }
            return clip;
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26. If the pad byte is
        // missing at the end of the file, at lands past the end and the loop stops.
        at = body + size + (size & 1u); // chunks are padded to an even length
    }
    error = haveFormat ? "expected a data chunk, found none" : "expected a format chunk, found none";
    return std::nullopt;
}

std::vector<std::uint8_t> WavFile::Write(const AudioClip& clip) {
    const auto dataBytes = std::uint32_t(clip.Samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte header. With 100
    // samples dataBytes is 200, this field 236 and the file 244 bytes.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, std::uint16_t(clip.Channels));
    PutU32(out, std::uint32_t(clip.SampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, std::uint32_t(clip.SampleRate * clip.Channels * 2));
    PutU16(out, std::uint16_t(clip.Channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : clip.Samples) {
        PutU16(out, std::uint16_t(s));
    }
    return out;
}

} // namespace wf
