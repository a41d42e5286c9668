// Reads a whole file into memory with one sized read.
//
// Fonts, config records and the cached art atlas are read whole at start-up; asking the file for
// its size and reading it in one go is several times faster than pulling it through a stream
// iterator. The caller owns the bytes and says what a missing file means.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace wf {

// The file's bytes, or nullopt when it cannot be opened or read to its end.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

} // namespace wf
