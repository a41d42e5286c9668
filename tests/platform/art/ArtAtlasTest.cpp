/*
 * Paints three small recipes together with the toolkit's sprites into one atlas and checks the
 * finished image, its table of regions and its PNG output. The fixture builds that atlas once for
 * the suite and hands it out as const, so the tests can share it in any order. A typical test
 * finds a region by name, takes its pixel rectangle and reads the RGBA bytes there through Pixel.
 * The recipe test at the end builds atlases of its own, because each of its sets must make the
 * constructor throw.
 */
#include "platform/art/ArtAtlas.h"

#include "platform/art/ToolkitSprites.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace wf {
namespace {

// Full colour and full alpha, so a pixel wholly covered by this paint must read 255 in all four
// channels.
const Paint OpaqueWhite = Paint::Solid(glm::vec4(1.0f));

// A few recipes of our own, shaped to show packing faults: a disc with an anti-aliased edge, a
// translucent coloured bar with a pivot and borders, and a sprite taller than the rest.
std::vector<SpriteRecipe> TestRecipes() {
    // The order counts: the first test compares regions with recipes index by index, these three
    // before the toolkit's sprites.
    std::vector<SpriteRecipe> list;
    // Shapes are drawn on a canvas 100 units wide, whatever the sprite's size. At 48 pixels a unit
    // is 0.48 pixel, so the radius of 49 units is about 23.5 pixels and the edge falls just inside
    // the sprite.
    list.push_back({"disc", {48, 48}, {0.5f, 0.5f}, glm::vec4(0.0f), [](SdfCanvas& c) {
                        c.Fill(shape::Circle({50.0f, 50.0f}, 49.0f), OpaqueWhite);
                    }});
    // The pivot is off centre and the four borders all differ, so swapped or dropped components
    // show. At 80 pixels wide a unit is 0.8 pixel, which makes the 20 pixel height 25 units and
    // 12.5 its middle. Alpha runs from 0.6 to 0.9 so that premultiplying changes the colours.
    list.push_back({"bar", {80, 20}, {0.25f, 1.0f}, glm::vec4(3.0f, 4.0f, 5.0f, 6.0f), [](SdfCanvas& c) {
                        c.Fill(
                            shape::RoundedBox({50.0f, 12.5f}, {45.0f, 10.0f}, 4.0f),
                            Paint::Vertical({0.9f, 0.3f, 0.1f, 0.6f}, {0.1f, 0.4f, 0.8f, 0.9f}, 2.0f, 23.0f));
                    }});
    // 30 pixels for 100 units makes 90 pixels 300 units high, hence the box centred at 150.
    list.push_back({"tall", {30, 90}, {0.5f, 0.0f}, glm::vec4(0.0f), [](SdfCanvas& c) {
                        c.FillOutlined(shape::RoundedBox({50.0f, 150.0f}, {40.0f, 140.0f}, 10.0f),
                                       OpaqueWhite, {0.2f, 0.2f, 0.2f, 1.0f}, 8.0f);
                    }});
    return list;
}

// Painting is the slow part; every test looks at the same atlas.
class ArtAtlasTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one.
    static void SetUpTestSuite() { _atlas = std::make_unique<ArtAtlas>(TestRecipes()); }
    static void TearDownTestSuite() { _atlas.reset(); }

    static const ArtAtlas& Atlas() { return *_atlas; }
    // Rows follow one another, four bytes a pixel, with alpha at index 3. At a width of 2048, x 3
    // and y 2 give (2 * 2048 + 3) * 4 = 16396. The cast makes the sum run in size_t; x and y must
    // lie inside the image.
    static const std::uint8_t* Pixel(int x, int y) {
        return &_atlas->Pixels()[(static_cast<std::size_t>(y) * _atlas->Width() + x) * 4];
    }

private:
    // Owned by the suite, not by a test: it is null before SetUpTestSuite and after
    // TearDownTestSuite.
    static inline std::unique_ptr<ArtAtlas> _atlas;
};

TEST_F(ArtAtlasTest, HoldsTheRecipesThenTheToolkitSpritesAndNothingElse) {
    std::vector<SpriteRecipe> expected = TestRecipes();
    for (SpriteRecipe& r : ToolkitSprites()) {
        expected.push_back(std::move(r));
    }
    // An ASSERT, since the loop below uses one index for both lists.
    ASSERT_EQ(Atlas().Regions().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const AtlasRegion& region = Atlas().Regions()[i];
        EXPECT_EQ(region.Name, expected[i].Name);
        // Compares addresses: Find must return the very entry in Regions, not an equal copy.
        EXPECT_EQ(Atlas().Find(expected[i].Name), &region);
        EXPECT_EQ(region.Pivot, expected[i].Pivot) << region.Name;
        EXPECT_EQ(region.Border, expected[i].Border) << region.Name;
        // A sprite with a uv inset has a region that differs from its recipe's size, so the sizes
        // are compared only without one.
        if (expected[i].UvInset == 0.0f) {
            EXPECT_EQ(region.Size, expected[i].Size) << region.Name;
        }
    }
    // The start of "disc" is not a match; names are compared whole.
    EXPECT_EQ(Atlas().Find("dis"), nullptr);
    EXPECT_EQ(Atlas().Find(""), nullptr);
}

TEST_F(ArtAtlasTest, RegionsLieInsideTheImageWithPaddingAndNeverOverlap) {
    EXPECT_EQ(Atlas().Width(), 2048);
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1536 & 1535
    // is 1024.
    EXPECT_EQ(Atlas().Height() & (Atlas().Height() - 1), 0) << "a power of two high";
    const auto& regions = Atlas().Regions();
    const int pad = ArtAtlas::Padding;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const AtlasRegion& a = regions[i];
        EXPECT_GE(a.Pixel.x, pad) << a.Name;
        EXPECT_GE(a.Pixel.y, pad) << a.Name;
        EXPECT_LE(a.Pixel.x + a.Size.x + pad, Atlas().Width()) << a.Name;
        EXPECT_LE(a.Pixel.y + a.Size.y + pad, Atlas().Height()) << a.Name;
        EXPECT_GE(a.UvMin.x, 0.0f);
        EXPECT_GE(a.UvMin.y, 0.0f);
        EXPECT_LE(a.UvMax.x, 1.0f);
        EXPECT_LE(a.UvMax.y, 1.0f);
        EXPECT_LT(a.UvMin.x, a.UvMax.x);
        EXPECT_LT(a.UvMin.y, a.UvMax.y);
        // Starting at i + 1 looks at each pair once and never compares a region with itself.
        for (std::size_t j = i + 1; j < regions.size(); ++j) {
            const AtlasRegion& b = regions[j];
            // Padded rectangles of two regions must not meet either.
            const bool apart = a.Pixel.x + a.Size.x + pad <= b.Pixel.x - pad ||
                               b.Pixel.x + b.Size.x + pad <= a.Pixel.x - pad ||
                               a.Pixel.y + a.Size.y + pad <= b.Pixel.y - pad ||
                               b.Pixel.y + b.Size.y + pad <= a.Pixel.y - pad;
            // Each side brings its own padding, so two neighbours lie at least twice the padding
            // apart along one axis.
            EXPECT_TRUE(apart) << a.Name << " overlaps " << b.Name;
        }
    }
}

TEST_F(ArtAtlasTest, EveryRegionHoldsExactlyWhatItsRecipePainted) {
    for (const SpriteRecipe& recipe : TestRecipes()) {
        // Paints the recipe again by itself, at the same scale of width over 100, so the atlas
        // copy can be compared byte for byte. A shifted row, a swapped channel or a second
        // premultiplication would show.
        SdfCanvas canvas(recipe.Size.x, recipe.Size.y, static_cast<float>(recipe.Size.x) / 100.0f);
        recipe.Paint(canvas);
        const std::vector<std::uint8_t> painted = canvas.ToRgba8();
        const AtlasRegion* r = Atlas().Find(recipe.Name);
        ASSERT_NE(r, nullptr);
        for (int y = 0; y < r->Size.y; ++y) {
            for (int x = 0; x < r->Size.x; ++x) {
                const std::uint8_t* atlas = Pixel(r->Pixel.x + x, r->Pixel.y + y);
                // The lone canvas has rows as wide as the recipe, whereas Pixel steps by the width
                // of the atlas.
                const std::uint8_t* own = &painted[(static_cast<std::size_t>(y) * recipe.Size.x + x) * 4];
                for (int ch = 0; ch < 4; ++ch) {
                    // ASSERT stops at the first wrong byte; a shifted sprite would otherwise
                    // report thousands.
                    ASSERT_EQ(atlas[ch], own[ch]) << recipe.Name << " at " << x << ", " << y;
                }
            }
        }
    }
}

// Filtering at a region's edge blends in the pixel beside it, so that pixel has to be clear or a
// neighbour's colour would bleed in.
TEST_F(ArtAtlasTest, PaddingAroundEveryRegionIsTransparent) {
    for (const AtlasRegion& r : Atlas().Regions()) {
        if (r.Name == WhiteSprite) {
            continue; // its uv rect is inset; the ring of pixels around the block is checked below
        }
        // From one pixel before the region to one after it, corners included: a 48 pixel wide
        // sprite has 50 pixels checked above and 50 below.
        for (int x = r.Pixel.x - 1; x <= r.Pixel.x + r.Size.x; ++x) {
            ASSERT_EQ(Pixel(x, r.Pixel.y - 1)[3], 0) << r.Name;
            ASSERT_EQ(Pixel(x, r.Pixel.y + r.Size.y)[3], 0) << r.Name;
        }
        for (int y = r.Pixel.y - 1; y <= r.Pixel.y + r.Size.y; ++y) {
            ASSERT_EQ(Pixel(r.Pixel.x - 1, y)[3], 0) << r.Name;
            ASSERT_EQ(Pixel(r.Pixel.x + r.Size.x, y)[3], 0) << r.Name;
        }
    }
}

TEST_F(ArtAtlasTest, DiscIsOpaqueWhiteInTheMiddleAndClearInTheCorners) {
    const AtlasRegion* c = Atlas().Find("disc");
    ASSERT_NE(c, nullptr);
    const std::uint8_t* centre = Pixel(c->Pixel.x + c->Size.x / 2, c->Pixel.y + c->Size.y / 2);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(centre[ch], 255);
    }
    // x1 and y1 are the last pixels inside the region, not one past the end.
    const int x0 = c->Pixel.x, y0 = c->Pixel.y, x1 = c->Pixel.x + c->Size.x - 1,
              y1 = c->Pixel.y + c->Size.y - 1;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
        EXPECT_EQ(Pixel(x, y)[3], 0);
    }
    // The edge is anti-aliased: some pixels are neither clear nor opaque.
    int partial = 0;
    // Walks the middle row, which crosses the circle's edge once on the left and once on the
    // right; hence at least two partly covered pixels.
    for (int x = x0; x <= x1; ++x) {
        const int a = Pixel(x, c->Pixel.y + c->Size.y / 2)[3];
        partial += (a > 0 && a < 255) ? 1 : 0;
    }
    EXPECT_GE(partial, 2);
}

TEST_F(ArtAtlasTest, EveryPixelIsPremultiplied) {
    const auto& px = Atlas().Pixels();
    ASSERT_EQ(px.size(), static_cast<std::size_t>(Atlas().Width()) * Atlas().Height() * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        ASSERT_LE(px[i], px[i + 3]) << "pixel " << i / 4;
        ASSERT_LE(px[i + 1], px[i + 3]) << "pixel " << i / 4;
        ASSERT_LE(px[i + 2], px[i + 3]) << "pixel " << i / 4;
    }
}

TEST_F(ArtAtlasTest, ToolkitSpritesCarryTheirLayoutData) {
    const AtlasRegion* panel = Atlas().Find(RoundedRectSprite);
    ASSERT_NE(panel, nullptr);
    // The border has to be wider than the corner radius so that the whole curve stays in the
    // unstretched corner piece.
    EXPECT_GT(panel->Border.x, RoundedRectCornerRadius);
    // Left and right borders together must leave some middle to stretch, and likewise the other
    // two on the next line.
    EXPECT_LT(panel->Border.x + panel->Border.z, static_cast<float>(panel->Size.x));
    EXPECT_LT(panel->Border.y + panel->Border.w, static_cast<float>(panel->Size.y));
    // Slicing must not cut the corner curve: the pixel just inside both borders is opaque.
    const std::uint8_t* inner = Pixel(panel->Pixel.x + static_cast<int>(panel->Border.x),
                                      panel->Pixel.y + static_cast<int>(panel->Border.w));
    EXPECT_EQ(inner[3], 255);

    // Every texel the white region's uv rect can sample, with bilinear filtering, is opaque white.
    const AtlasRegion* white = Atlas().Find(WhiteSprite);
    ASSERT_NE(white, nullptr);
    // Uv times the atlas size is a position in texels, and bilinear filtering reaches half a texel
    // further out. A minimum at 10.5 starts at texel 10; a maximum at 13.5 gives 14, which the
    // loop leaves out, so 13 is the last one read.
    const int x0 = static_cast<int>(white->UvMin.x * Atlas().Width() - 0.5f);
    const int x1 = static_cast<int>(white->UvMax.x * Atlas().Width() + 0.5f);
    const int y0 = static_cast<int>(white->UvMin.y * Atlas().Height() - 0.5f);
    const int y1 = static_cast<int>(white->UvMax.y * Atlas().Height() + 0.5f);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            EXPECT_EQ(Pixel(x, y)[0], 255);
            EXPECT_EQ(Pixel(x, y)[3], 255);
        }
    }
}

TEST_F(ArtAtlasTest, WritesAPngAndReportsAPathItCannotWrite) {
    // The process id keeps test runs going on at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("wayfare_art_atlas_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Atlas().WritePng(path.string()));
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // A PNG starts with an eight byte signature whose second to fourth bytes are the letters PNG.
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
    std::filesystem::remove(path);

    // Starts capturing after the good write, so the single error counted below belongs to the
    // failed one.
    LogCapture log;
    EXPECT_FALSE(Atlas().WritePng("/nonexistent-dir/atlas.png"));
    EXPECT_TRUE(log.Contains("/nonexistent-dir/atlas.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(ArtAtlasRecipesTest, BadRecipesAreRejectedNamingTheSprite) {
    const auto paint = [](SdfCanvas& c) { c.Fill(shape::Circle({50.0f, 50.0f}, 40.0f), OpaqueWhite); };
    // Message is the part of the exception's text that must appear, with the sprite's name in
    // quotes.
    struct Case {
        const char* What;
        std::vector<SpriteRecipe> Recipes;
        std::string Message;
    };
    // Each set has one fault. The twins differ in size, so their name alone must be enough to
    // refuse them, and 3000 pixels exceeds the atlas width of 2048.
    const std::vector<Case> cases{
        {"two of a name",
         {{"twin", {8, 8}, {0.5f, 0.5f}, glm::vec4(0.0f), paint},
          {"twin", {16, 16}, {0.5f, 0.5f}, glm::vec4(0.0f), paint}},
         "two sprites are called \"twin\""},
        {"a toolkit sprite's name",
         {{std::string(RoundedRectSprite), {8, 8}, {0.5f, 0.5f}, glm::vec4(0.0f), paint}},
         "two sprites are called \"rounded_rect\""},
        {"no paint function", {{"blank", {8, 8}, {0.5f, 0.5f}, glm::vec4(0.0f), {}}}, "\"blank\""},
        {"an empty size", {{"flat", {8, 0}, {0.5f, 0.5f}, glm::vec4(0.0f), paint}}, "\"flat\" has no paint"},
        {"wider than the atlas",
         {{"huge", {3000, 8}, {0.5f, 0.5f}, glm::vec4(0.0f), paint}},
         "\"huge\" does not fit"},
        // Sprites are painted on several threads: a paint function's fault still reaches the caller.
        {"a paint function that fails",
         {{"fine", {8, 8}, {0.5f, 0.5f}, glm::vec4(0.0f), paint},
          {"broken",
           {8, 8},
           {0.5f, 0.5f},
           glm::vec4(0.0f),
           [](SdfCanvas&) { throw std::invalid_argument("the brush for \"broken\" is missing"); }}},
         "\"broken\" is missing"},
    };
    for (const Case& c : cases) {
        try {
            const ArtAtlas atlas(c.Recipes);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << c.What << ": accepted";
        } catch (const std::invalid_argument& e) {
            // For the failing paint function this is its own text, so the exception must cross
            // from the painting thread with its type and message intact. Another type would miss
            // this catch and fail the test.
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.What << ": " << e.what();
        }
    }
}

} // namespace
} // namespace wf
