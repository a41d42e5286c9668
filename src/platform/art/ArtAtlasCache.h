// Keeps a painted atlas in a file between launches, so a start-up reads it instead of painting.
//
// The file holds the image, the regions, the key of what they were painted from and a checksum.
// The key hashes everything of the recipes a hash can see (names, sizes, pivots, borders, insets),
// the owner's art version, and the identity of the running program (its size and modification
// time). Paint functions are code and cannot be hashed: the program's identity is what retires a
// cache when the paint code changes, since any rebuild changes it; the art version is there for a
// change the identity cannot see (a platform without a readable program file keys on it alone).
// A file that is missing, truncated, corrupt or of another key is ignored, never trusted.
#pragma once

#include "platform/art/AtlasImage.h"
#include "platform/art/SpriteRecipe.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace wf {

class ArtAtlasCache {
public:
    // artVersion: bumped by the art's owner whenever what its paint functions draw changes.
    ArtAtlasCache(std::filesystem::path file, std::uint32_t artVersion);

    const std::filesystem::path& File() const { return _file; }

    // The key of an atlas painted from these recipes (the toolkit's included) by this program.
    std::uint64_t KeyFor(const std::vector<SpriteRecipe>& recipes) const;
    // The stored atlas when the file is intact, of this key and holds one region per recipe, named
    // as they are; nullopt otherwise.
    std::optional<AtlasImage> Load(std::uint64_t key, const std::vector<SpriteRecipe>& recipes) const;
    // Writes the atlas beside the file and renames it over, so a crash never leaves half a cache.
    // A failure is logged as a warning: the next launch paints again.
    bool Save(std::uint64_t key, const AtlasImage& image) const;

private:
    std::filesystem::path _file;
    std::uint32_t _artVersion;
};

} // namespace wf
