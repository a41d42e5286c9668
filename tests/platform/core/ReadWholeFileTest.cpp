/*
 * Writes a large and an empty file into a temporary folder and checks that ReadWholeFile returns
 * their exact bytes, but nullopt for a missing path or a folder. An empty file is thus told apart
 * from no file.
 */
#include "platform/core/ReadWholeFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace wf {
namespace {

namespace fs = std::filesystem;

TEST(ReadWholeFileTest, GivesEveryByteOfAFileAndNothingForWhatIsNotOne) {
    const fs::path folder =
        fs::temp_directory_path() / ("wayfare_read_whole_file_test_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    // Zeros, a high byte and a line end: a text-mode or stop-at-zero read would change them.
    std::vector<std::uint8_t> written(70000);
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The cast keeps the low eight bits, so values wrap: i = 37 gives 259, stored as 3.
        written[i] = static_cast<std::uint8_t>(i * 7);
    }
    written[3] = 0;
    written[4] = '\r';
    written[5] = '\n';
    {
        // The inner scope closes both streams, which flushes their bytes to disk before anything
        // is read.
        std::ofstream out(folder / "blob", std::ios::binary);
        out.write(reinterpret_cast<const char*>(written.data()),
                  static_cast<std::streamsize>(written.size()));
        std::ofstream empty(folder / "empty", std::ios::binary);
    }
    EXPECT_EQ(ReadWholeFile(folder / "blob"), written);
    EXPECT_EQ(ReadWholeFile(folder / "empty"), std::vector<std::uint8_t>{});
    EXPECT_EQ(ReadWholeFile(folder / "missing"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder), std::nullopt) << "a folder read as a file";
    fs::remove_all(folder);
}

} // namespace
} // namespace wf
