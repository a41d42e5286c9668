/*
 * Turns a painted atlas into one byte buffer and back, and accepts a stored one only after every
 * check passes. A caller takes the key from KeyFor, tries Load with that key and the same recipes,
 * and on nullopt paints and hands the result to Save under the same key. Writer and Reader carry
 * raw field bytes, so Save, ReadRegion and the footer reads in Load must keep the same field order
 * and types. The checksum serves twice: it guards the file and hashes the recipes into the key.
 */
#include "platform/art/ArtAtlasCache.h"

#include "platform/core/Log.h"
#include "platform/core/ReadWholeFile.h"

#include <array>
#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <string_view>
#include <system_error>

namespace wf {
namespace {

// These bytes go into the footer and also into the key, so changing one of them retires existing
// files on both counts.
constexpr std::array<std::uint8_t, 8> Magic{'W', 'F', 'A', 'T', 'L', 'A', 'S', 1};
// The file is the pixels, the regions, a footer and the checksum of all before it. Pixels first
// let a load read the file straight into the image's buffer and cut the rest off, with no copy.
constexpr std::size_t FooterSize = Magic.size() + 8 + 4 + 4 + 4; // magic, key, width, height, regions
constexpr std::size_t ChecksumSize = 8;
// Larger than any atlas the packer makes; a header claiming more is corrupt.
constexpr int MaxSide = 8192;

constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;

// The constants are odd, so for a fixed h two different words give two different results, and for
// a fixed word two different h do too. The order of calls matters to the result.
std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    return std::rotl((h ^ word) * Prime1, 31) * Prime2;
}

// Four independent lanes keep the multiplier busy: megabytes are summed in about a millisecond.
// Every step is a bijection of the lane, so any one changed byte changes the sum.
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
    // Different seeds make equal words in different lanes leave different states.
    std::array<std::uint64_t, 4> lanes{1, 2, 3, 4};
    std::size_t i = 0;
    // Input of 70 bytes takes two rounds of 32 here; the last 6 bytes are mixed one at a time
    // below.
    for (; i + 32 <= size; i += 32) {
        for (std::size_t l = 0; l < lanes.size(); ++l) {
            std::uint64_t word = 0;
            // Copied rather than cast, as data may have any alignment.
            std::memcpy(&word, data + i + l * 8, 8);
            lanes[l] = Mix(lanes[l], word);
        }
    }
    std::uint64_t h = Mix(Mix(Mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
    for (; i < size; ++i) {
        h = Mix(h, data[i]);
    }
    // The length is mixed in last, so it counts as well as the content.
    return Mix(h, size);
}

class Writer {
public:
    // Copies the object's own bytes in the machine's byte order, so T must be trivially copyable.
    // Callers put single fields, not whole structs, which keeps indeterminate padding bytes out of
    // the file and the key.
    template <class T> void Put(T value) {
        const std::size_t at = Bytes.size();
        Bytes.resize(at + sizeof(T));
        std::memcpy(&Bytes[at], &value, sizeof(T));
    }
    void PutBytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        Bytes.insert(Bytes.end(), p, p + size);
    }
    // The length in front keeps names apart: "ab" then "c" gives other bytes than "a" then "bc".
    void PutName(const std::string& name) {
        Put(static_cast<std::uint32_t>(name.size()));
        PutBytes(name.data(), name.size());
    }
    std::vector<std::uint8_t> Bytes;
};

// Reads fields in order; once a read runs past the end every later one fails too.
class Reader {
public:
    // Borrows the bytes: the buffer must outlive the reader and the pointers Advance returns.
    Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    template <class T> bool Take(T& value) {
        const std::uint8_t* p = Advance(sizeof(T));
        if (p) {
            std::memcpy(&value, p, sizeof(T));
        }
        return p != nullptr;
    }
    const std::uint8_t* Advance(std::size_t size) {
        // _at never exceeds _size, so the subtraction cannot wrap, whereas _at + size could for a
        // huge size read from a corrupt file.
        if (_size - _at < size) {
            return nullptr;
        }
        const std::uint8_t* p = _data + _at;
        _at += size;
        return p;
    }
    bool AtEnd() const { return _at == _size; }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

// Size and modification time of the running program: a rebuild changes them.
std::uint64_t ProgramIdentity() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return 0;
    }
    const std::uintmax_t size = std::filesystem::file_size(self, ec);
    if (ec) {
        return 0;
    }
    const auto time = std::filesystem::last_write_time(self, ec);
    if (ec) {
        return 0;
    }
    return Mix(static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(time.time_since_epoch().count()));
}

// Fields are taken in the order Save puts them. The name's length comes from the file, so Advance
// checks it before the name is built.
bool ReadRegion(Reader& in, AtlasRegion& r) {
    std::uint32_t nameSize = 0;
    if (!in.Take(nameSize)) {
        return false;
    }
    const std::uint8_t* name = in.Advance(nameSize);
    if (!name) {
        return false;
    }
    r.Name.assign(reinterpret_cast<const char*>(name), nameSize);
    return in.Take(r.UvMin) && in.Take(r.UvMax) && in.Take(r.Pixel) && in.Take(r.Size) && in.Take(r.Pivot) &&
           in.Take(r.Border);
}

// The position is checked first, so the subtractions cannot overflow. With width 256 and x 250, a
// sprite 6 wide passes and one 7 wide fails.
bool InsideImage(const AtlasRegion& r, int width, int height) {
    return r.Pixel.x >= 0 && r.Pixel.y >= 0 && r.Size.x >= 1 && r.Size.y >= 1 &&
           r.Size.x <= width - r.Pixel.x && r.Size.y <= height - r.Pixel.y;
}

} // namespace

ArtAtlasCache::ArtAtlasCache(std::filesystem::path file, std::uint32_t artVersion)
    : _file(std::move(file)), _artVersion(artVersion) {}

// Recipes are hashed in their given order, so the same recipes reordered give another key; Load
// likewise compares names index by index.
std::uint64_t ArtAtlasCache::KeyFor(const std::vector<SpriteRecipe>& recipes) const {
    Writer w;
    w.PutBytes(Magic.data(), Magic.size());
    w.Put(_artVersion);
    w.Put(ProgramIdentity());
    w.Put(static_cast<std::uint64_t>(recipes.size()));
    for (const SpriteRecipe& r : recipes) {
        w.PutName(r.Name);
        w.Put(r.Size);
        w.Put(r.Pivot);
        w.Put(r.Border);
        w.Put(r.UvInset);
    }
    return Checksum(w.Bytes.data(), w.Bytes.size());
}

std::optional<AtlasImage> ArtAtlasCache::Load(std::uint64_t key,
                                              const std::vector<SpriteRecipe>& recipes) const {
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(_file);
    if (!bytes || bytes->size() < FooterSize + ChecksumSize) {
        return std::nullopt;
    }
    // The size check above keeps this from wrapping. The footer is 28 bytes and the checksum 8, so
    // a file of 1000 bytes has its footer at 964 and its checksum at 992.
    const std::size_t footerAt = bytes->size() - ChecksumSize - FooterSize;
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes->data() + footerAt + FooterSize, ChecksumSize);
    if (stored != Checksum(bytes->data(), footerAt + FooterSize)) {
        return std::nullopt;
    }
    Reader footer(bytes->data() + footerAt, FooterSize);
    const std::uint8_t* magic = footer.Advance(Magic.size());
    std::uint64_t storedKey = 0;
    AtlasImage image;
    std::uint32_t regionCount = 0;
    // The || chain stops at the first failure and reads the footer in its written order. Matching
    // the count against the recipes here bounds the resize of Regions below.
    if (!magic || std::memcmp(magic, Magic.data(), Magic.size()) != 0 || !footer.Take(storedKey) ||
        storedKey != key || !footer.Take(image.Width) || !footer.Take(image.Height) ||
        !footer.Take(regionCount) || image.Width < 1 || image.Height < 1 || image.Width > MaxSide ||
        image.Height > MaxSide || regionCount != recipes.size()) {
        return std::nullopt;
    }
    // The cast makes the whole product std::size_t; at MaxSide on both sides it is 268435456
    // bytes.
    const std::size_t pixelBytes = static_cast<std::size_t>(image.Width) * image.Height * 4;
    if (pixelBytes > footerAt) {
        return std::nullopt;
    }
    Reader in(bytes->data() + pixelBytes, footerAt - pixelBytes);
    image.Regions.resize(regionCount);
    for (std::size_t i = 0; i < regionCount; ++i) {
        AtlasRegion& r = image.Regions[i];
        if (!ReadRegion(in, r) || r.Name != recipes[i].Name || !InsideImage(r, image.Width, image.Height)) {
            return std::nullopt;
        }
    }
    // Leftover bytes mean the stored dimensions and regions do not account for the whole file.
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    // Comes last because both readers point into this buffer.
    image.Pixels = std::move(*bytes);
    image.Pixels.resize(pixelBytes); // the regions and footer go; the pixels stay where they were read
    return image;
}

bool ArtAtlasCache::Save(std::uint64_t key, const AtlasImage& image) const {
    Writer w;
    // A region takes 60 bytes besides its name, so 96 leaves 36 for the name. Longer names only
    // risk a reallocation.
    w.Bytes.reserve(image.Pixels.size() + image.Regions.size() * 96 + FooterSize + ChecksumSize);
    w.PutBytes(image.Pixels.data(), image.Pixels.size());
    for (const AtlasRegion& r : image.Regions) {
        w.PutName(r.Name);
        w.Put(r.UvMin);
        w.Put(r.UvMax);
        w.Put(r.Pixel);
        w.Put(r.Size);
        w.Put(r.Pivot);
        w.Put(r.Border);
    }
    w.PutBytes(Magic.data(), Magic.size());
    w.Put(key);
    w.Put(image.Width);
    w.Put(image.Height);
    w.Put(static_cast<std::uint32_t>(image.Regions.size()));
    // The sum is computed before Put grows the buffer, so it covers everything written so far and
    // not itself.
    w.Put(Checksum(w.Bytes.data(), w.Bytes.size()));

    // The temporary file sits in the same directory, so the rename normally stays within one file
    // system, where it can replace the old file in one step.
    std::filesystem::path temp = _file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.Bytes.data()),
                  static_cast<std::streamsize>(w.Bytes.size()));
        out.close();
        // Tested after close, which flushes: this one check catches a failed open, write or flush.
        if (!out) {
            Log::Warning(fmt::format(
                "[ArtAtlasCache]: cannot write '{}'; the art is painted again next launch", temp.string()));
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, _file, ec);
    if (ec) {
        Log::Warning(
            fmt::format("[ArtAtlasCache]: cannot replace '{}' ({}); the art is painted again next launch",
                        _file.string(), ec.message()));
        // Reusing ec is fine here, as its message has already been logged.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace wf
