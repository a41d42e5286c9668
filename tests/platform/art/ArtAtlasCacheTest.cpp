/*
 * Checks that an ArtAtlas given a cache file loads from it instead of painting, and that a file
 * which does not match is painted over and replaced. The recipes raise a shared counter whenever
 * they are painted, so a test resets it just before building an atlas and reads it just after. The
 * result is then compared with an atlas painted without a cache, field by field and pixel by
 * pixel. Files live in a folder of the test's own, which is cleared before and after it.
 */
#include "platform/art/ArtAtlasCache.h"

#include "platform/art/ArtAtlas.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace wf {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t Version = 7;

// Reads raw bytes, whitespace included. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters for the shortened cases: the old tail must not survive behind the new bytes.
// The stream closes on return, so the bytes are in the file before a reader opens it.
void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sizes and the region count are asserted before the indexed loop, which would otherwise run
// past the shorter list. The last check needs at least one region and shows that lookup by name
// works on a loaded atlas too.
void ExpectSameAtlas(const ArtAtlas& actual, const ArtAtlas& painted, const std::string& what) {
    ASSERT_EQ(actual.Width(), painted.Width()) << what;
    ASSERT_EQ(actual.Height(), painted.Height()) << what;
    // Compared as a bool, so a failure prints this message and not the whole image.
    EXPECT_TRUE(actual.Pixels() == painted.Pixels()) << what << ": the pixels differ";
    ASSERT_EQ(actual.Regions().size(), painted.Regions().size()) << what;
    for (std::size_t i = 0; i < painted.Regions().size(); ++i) {
        const AtlasRegion& a = actual.Regions()[i];
        const AtlasRegion& p = painted.Regions()[i];
        EXPECT_EQ(a.Name, p.Name) << what;
        EXPECT_EQ(a.UvMin, p.UvMin) << what << ": " << p.Name;
        EXPECT_EQ(a.UvMax, p.UvMax) << what << ": " << p.Name;
        EXPECT_EQ(a.Pixel, p.Pixel) << what << ": " << p.Name;
        EXPECT_EQ(a.Size, p.Size) << what << ": " << p.Name;
        EXPECT_EQ(a.Pivot, p.Pivot) << what << ": " << p.Name;
        EXPECT_EQ(a.Border, p.Border) << what << ": " << p.Name;
    }
    EXPECT_NE(actual.Find(painted.Regions().front().Name), nullptr) << what << ": names are not looked up";
}

// Recipes that count how often they are painted, so a test sees whether the cache was used.
class ArtAtlasCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        _folder = fs::temp_directory_path() /
                  ("wayfare_atlas_cache_" + std::to_string(::getpid()) + "_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Both recipes share the counting paint function, so one painted atlas adds 2. The function
    // holds the fixture's address and must not outlive it. Another pivotX changes the data of the
    // dot but not a single painted pixel, so only the recipe itself can show that the cache is
    // stale.
    std::vector<SpriteRecipe> Recipes(float pivotX = 0.25f) {
        const auto paint = [this](SdfCanvas& c) {
            ++_paints;
            c.Fill(shape::Circle({50.0f, 50.0f}, 45.0f), Paint::Solid({0.9f, 0.4f, 0.1f, 0.7f}));
        };
        return {{"dot", {24, 24}, {pivotX, 0.5f}, glm::vec4(1.0f, 2.0f, 3.0f, 4.0f), paint},
                {"slab", {40, 12}, {0.5f, 0.0f}, glm::vec4(0.0f), paint, 1.0f}};
    }
    fs::path File() const { return _folder / "atlas.cache"; }

    fs::path _folder;
    int _paints = 0;
};

TEST_F(ArtAtlasCacheTest, AGoodCacheGivesThePaintedAtlasWithoutPainting) {
    const ArtAtlas painted(Recipes());
    const ArtAtlasCache cache(File(), Version);
    const ArtAtlas first(Recipes(), &cache);
    ASSERT_TRUE(fs::exists(File()));
    // No temporary file may be left next to the finished cache.
    EXPECT_FALSE(fs::exists(fs::path(File()) += ".tmp"));
    // The two atlases above were painted, so their count has to go before the loading is measured.
    _paints = 0;

    const ArtAtlas loaded(Recipes(), &cache);
    EXPECT_EQ(_paints, 0) << "a good cache was painted over";
    ExpectSameAtlas(loaded, painted, "loaded");
    ExpectSameAtlas(first, painted, "painted with a cache");
}

TEST_F(ArtAtlasCacheTest, ABadOrStaleCacheIsPaintedAgainAndRewritten) {
    // The defaults describe a reader that matches the writer, so a case names only what it spoils.
    struct Case {
        const char* What;
        std::function<void(std::vector<std::uint8_t>&)> Spoil; // the stored bytes
        std::uint32_t ReadVersion = Version;
        float PivotX = 0.25f;
        bool Removed = false;
    };
    // The offsets counted from the end rest on the file's layout. A change to the footer or the
    // checksum moves the part that they hit.
    const std::vector<Case> cases{
        {"missing", nullptr, Version, 0.25f, true},
        {"empty", [](auto& b) { b.clear(); }},
        {"truncated to half", [](auto& b) { b.resize(b.size() / 2); }},
        {"one byte short", [](auto& b) { b.pop_back(); }},
        {"a byte too many", [](auto& b) { b.push_back(0); }},
        {"a pixel byte flipped", [](auto& b) { b[b.size() / 2] ^= 0x10; }},
        // The file ends with the regions, a 28-byte footer (key, size, count) and the checksum.
        {"a region byte flipped", [](auto& b) { b[b.size() - 40] ^= 0x01; }},
        {"a footer byte flipped", [](auto& b) { b[b.size() - 20] ^= 0x01; }},
        {"the checksum flipped", [](auto& b) { b.back() ^= 0x80; }},
        {"another art version", nullptr, Version + 1},
        {"a recipe's pivot changed", nullptr, Version, 0.75f},
    };
    for (const Case& c : cases) {
        {
            // Each case first stores a good file in its own scope, since the case before may have
            // left one for another version or pivot.
            const ArtAtlasCache writer(File(), Version);
            const ArtAtlas stored(Recipes(), &writer);
        }
        if (c.Removed) {
            fs::remove(File());
        }
        if (c.Spoil) {
            std::vector<std::uint8_t> bytes = ReadBytes(File());
            c.Spoil(bytes);
            WriteBytes(File(), bytes);
        }
        // Painted before the counter is reset, so that this reference does not count as a repaint.
        const ArtAtlas painted(Recipes(c.PivotX));
        _paints = 0;
        const ArtAtlasCache reader(File(), c.ReadVersion);
        const ArtAtlas atlas(Recipes(c.PivotX), &reader);
        // Both recipes painted once each: the spoiled file was rejected as a whole, not used in
        // part.
        EXPECT_EQ(_paints, 2) << c.What << ": not painted";
        ExpectSameAtlas(atlas, painted, c.What);

        _paints = 0;
        // The same reader must now load what the repaint stored, which proves that the bad file
        // was replaced and not just ignored.
        const ArtAtlas again(Recipes(c.PivotX), &reader);
        EXPECT_EQ(_paints, 0) << c.What << ": the cache was not rewritten";
        ExpectSameAtlas(again, painted, c.What);
    }
}

TEST_F(ArtAtlasCacheTest, ACacheThatCannotBeWrittenIsReportedAndTheAtlasStillPainted) {
    const ArtAtlas painted(Recipes());
    // The parent folder is never created, so the write has to fail.
    const ArtAtlasCache cache(_folder / "no-such-folder" / "atlas.cache", Version);
    LogCapture log;
    const ArtAtlas atlas(Recipes(), &cache);
    // One warning for the failed write, with the path in it. The caller still gets a complete
    // atlas and no exception.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no-such-folder"));
    ExpectSameAtlas(atlas, painted, "unwritable");
}

} // namespace
} // namespace wf
