/*
 * Loads bytes into memory in two independent ways. One asks the file system for the size and
 * fetches that many bytes in a single read; the other grows its buffer chunk by chunk and counts
 * what arrives, so it needs no size beforehand.
 */
#include "platform/core/ReadWholeFile.h"

#include <fstream>
#include <system_error>

namespace wf {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    // A folder opens as a stream too, with a nonsense size: only a regular file has bytes to read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank since it was measured gives a short read, which fails here; an empty file
    // passes and yields an empty vector, not nullopt.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadFileWithin(const std::filesystem::path& path,
                                                        std::uintmax_t maxBytes, std::string& fault) {
    const std::string tooLarge =
        "holds more than " + std::to_string(maxBytes) + " bytes, the most it may have";
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        fault = "is a folder";
        return std::nullopt;
    }
    // If the size query fails, the loop below still enforces the limit.
    if (std::filesystem::is_regular_file(path, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > maxBytes) {
            fault = tooLarge;
            return std::nullopt;
        }
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        fault = "cannot be read";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t chunk = std::size_t{64} * 1024;
    while (file) {
        const std::size_t had = bytes.size();
        bytes.resize(had + chunk);
        file.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(chunk));
        // Drops the unfilled tail: 150000 bytes arrive as 65536, 65536 and 18928, and that short
        // read ends the loop.
        bytes.resize(had + static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > maxBytes) {
            fault = tooLarge;
            return std::nullopt;
        }
    }
    // Reaching the end also sets the fail bit, so only bad() marks a real error.
    if (file.bad()) {
        fault = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

} // namespace wf
