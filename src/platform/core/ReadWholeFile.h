// Reads a whole file into memory with one sized read.
//
// Fonts, config records and the cached art atlas are read whole at start-up; asking the file for
// its size and reading it in one go is several times faster than pulling it through a stream
// iterator. The caller owns the bytes and says what a missing file means.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wf {

// The file's bytes, or nullopt when it cannot be opened or read to its end.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// The bytes of a file, a pipe or a device of at most maxBytes, or nullopt with why in fault ("holds
// more than 16777216 bytes, the most it may have", "cannot be read", "is a folder"). A regular
// file is refused by its size before a byte is read; anything else is read to maxBytes + 1 at most,
// so /dev/zero or an endless pipe is refused without filling the memory.
std::optional<std::vector<std::uint8_t>> ReadFileWithin(const std::filesystem::path& path,
                                                        std::uintmax_t maxBytes, std::string& fault);

} // namespace wf
