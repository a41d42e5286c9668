#include "platform/art/ArtAtlas.h"

#include "platform/art/SpriteCatalog.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace wf {
namespace {

// Painting the atlas is the slow part; every test looks at the same one.
class ArtAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _atlas = std::make_unique<ArtAtlas>(); }
    static void TearDownTestSuite() { _atlas.reset(); }

    static const ArtAtlas& Atlas() { return *_atlas; }
    static const std::uint8_t* Pixel(int x, int y) {
        return &_atlas->Pixels()[(static_cast<std::size_t>(y) * _atlas->Width() + x) * 4];
    }

private:
    static inline std::unique_ptr<ArtAtlas> _atlas;
};

std::vector<std::string> RequiredNames() {
    std::vector<std::string> names{"white_circle", "selection_ring", "lock", "key",      "coin",
                                   "star",         "finger",         "gear", "sound_on", "sound_off",
                                   "vibration",    "rounded_rect",   "white"};
    names.insert(names.end(), DecorationSpriteNames.begin(), DecorationSpriteNames.end());
    for (int color = 0; color < SpriteColorCount; ++color) {
        names.push_back(CarSpriteName(color));
        for (int style = 0; style < SpriteStyleCount; ++style) {
            for (int grade = 1; grade <= SpriteGradeCount; ++grade) {
                names.push_back(BuildingSpriteName(color, style, grade));
            }
        }
    }
    return names;
}

TEST_F(ArtAtlasTest, HasEveryNamedRegionAndNothingForUnknownNames) {
    EXPECT_EQ(BuildingSpriteName(4, 2, 3), "building_c4_s2_g3");
    EXPECT_EQ(CarSpriteName(2), "car_c2");
    for (const std::string& name : RequiredNames()) {
        const AtlasRegion* region = Atlas().Find(name);
        ASSERT_NE(region, nullptr) << name;
        EXPECT_EQ(region->Name, name);
    }
    EXPECT_EQ(Atlas().Find("building_c5_s0_g1"), nullptr);
    EXPECT_EQ(Atlas().Find(BuildingSpriteName(0, SpriteStyleCount, 1)), nullptr);
    EXPECT_EQ(Atlas().Find(BuildingSpriteName(0, 0, SpriteGradeCount + 1)), nullptr);
    EXPECT_EQ(Atlas().Find(""), nullptr);
}

TEST_F(ArtAtlasTest, RegionsLieInsideTheImageWithPaddingAndNeverOverlap) {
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
        for (std::size_t j = i + 1; j < regions.size(); ++j) {
            const AtlasRegion& b = regions[j];
            // Padded rectangles of two regions must not meet either.
            const bool apart = a.Pixel.x + a.Size.x + pad <= b.Pixel.x - pad ||
                               b.Pixel.x + b.Size.x + pad <= a.Pixel.x - pad ||
                               a.Pixel.y + a.Size.y + pad <= b.Pixel.y - pad ||
                               b.Pixel.y + b.Size.y + pad <= a.Pixel.y - pad;
            EXPECT_TRUE(apart) << a.Name << " overlaps " << b.Name;
        }
    }
}

TEST_F(ArtAtlasTest, PaddingAroundEveryRegionIsTransparent) {
    for (const AtlasRegion& r : Atlas().Regions()) {
        if (r.Name == "white") {
            continue; // its uv rect is inset; the ring of pixels around the block is checked below
        }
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

TEST_F(ArtAtlasTest, WhiteCircleIsOpaqueWhiteInTheMiddleAndClearInTheCorners) {
    const AtlasRegion* c = Atlas().Find("white_circle");
    ASSERT_NE(c, nullptr);
    const std::uint8_t* centre = Pixel(c->Pixel.x + c->Size.x / 2, c->Pixel.y + c->Size.y / 2);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(centre[ch], 255);
    }
    const int x0 = c->Pixel.x, y0 = c->Pixel.y, x1 = c->Pixel.x + c->Size.x - 1,
              y1 = c->Pixel.y + c->Size.y - 1;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
        EXPECT_EQ(Pixel(x, y)[3], 0);
    }
    // The edge is anti-aliased: some pixels are neither clear nor opaque.
    int partial = 0;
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

TEST_F(ArtAtlasTest, EverySpriteHasInkAndColourFamiliesDiffer) {
    for (const AtlasRegion& r : Atlas().Regions()) {
        int opaque = 0;
        for (int y = 0; y < r.Size.y; ++y) {
            for (int x = 0; x < r.Size.x; ++x) {
                opaque += Pixel(r.Pixel.x + x, r.Pixel.y + y)[3] > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(opaque, r.Size.x * r.Size.y / 20) << r.Name << " is nearly empty";
    }
    // The same building in two families must not come out the same colour.
    const AtlasRegion* blue = Atlas().Find(BuildingSpriteName(0, 0, 1));
    const AtlasRegion* orange = Atlas().Find(BuildingSpriteName(4, 0, 1));
    ASSERT_TRUE(blue && orange);
    int differing = 0;
    for (int y = 0; y < blue->Size.y; ++y) {
        for (int x = 0; x < blue->Size.x; ++x) {
            const std::uint8_t* a = Pixel(blue->Pixel.x + x, blue->Pixel.y + y);
            const std::uint8_t* b = Pixel(orange->Pixel.x + x, orange->Pixel.y + y);
            differing += (a[0] != b[0] || a[2] != b[2]) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, blue->Size.x * blue->Size.y / 20);
}

// Pixels of a region whose alpha is above half, row by row.
std::vector<bool> Silhouette(const ArtAtlas& atlas, const AtlasRegion& r) {
    std::vector<bool> mask(static_cast<std::size_t>(r.Size.x) * r.Size.y);
    for (int y = 0; y < r.Size.y; ++y) {
        for (int x = 0; x < r.Size.x; ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(r.Pixel.y + y) * atlas.Width() + r.Pixel.x + x) * 4;
            mask[static_cast<std::size_t>(y) * r.Size.x + x] = atlas.Pixels()[at + 3] > 128;
        }
    }
    return mask;
}

TEST_F(ArtAtlasTest, BuildingStylesDifferInShapeAndGrowWithTheGrade) {
    for (int color = 0; color < SpriteColorCount; ++color) {
        std::vector<std::vector<bool>> shapes;
        for (int style = 0; style < SpriteStyleCount; ++style) {
            std::size_t previousInk = 0;
            for (int grade = 1; grade <= SpriteGradeCount; ++grade) {
                const std::string name = BuildingSpriteName(color, style, grade);
                const AtlasRegion* r = Atlas().Find(name);
                ASSERT_NE(r, nullptr) << name;
                shapes.push_back(Silhouette(Atlas(), *r));
                const auto ink =
                    static_cast<std::size_t>(std::count(shapes.back().begin(), shapes.back().end(), true));
                EXPECT_GT(ink, previousInk) << name << " is no bigger than the grade below";
                previousInk = ink;
            }
        }
        // A style painted like another one would leave the map with fewer looks than it asks for:
        // of the pixels either of two styles of one grade covers, a tenth or more is covered by one only.
        for (int grade = 0; grade < SpriteGradeCount; ++grade) {
            for (int a = 0; a < SpriteStyleCount; ++a) {
                for (int b = a + 1; b < SpriteStyleCount; ++b) {
                    const auto& maskA = shapes[static_cast<std::size_t>(a * SpriteGradeCount + grade)];
                    const auto& maskB = shapes[static_cast<std::size_t>(b * SpriteGradeCount + grade)];
                    std::size_t either = 0;
                    std::size_t onlyOne = 0;
                    for (std::size_t i = 0; i < maskA.size(); ++i) {
                        either += (maskA[i] || maskB[i]) ? 1 : 0;
                        onlyOne += maskA[i] != maskB[i] ? 1 : 0;
                    }
                    EXPECT_GT(onlyOne * 10, either)
                        << "colour " << color << " grade " << grade + 1 << ": styles " << a << " and " << b
                        << " share a silhouette";
                }
            }
        }
    }
}

TEST_F(ArtAtlasTest, DecorationsAreQuietAndStandOnASoftShadow) {
    for (std::string_view name : DecorationSpriteNames) {
        const AtlasRegion* r = Atlas().Find(name);
        ASSERT_NE(r, nullptr) << name;
        int lowestOpaqueRow = -1;
        int darkest = 255;
        for (int y = 0; y < r->Size.y; ++y) {
            for (int x = 0; x < r->Size.x; ++x) {
                const std::uint8_t* p = Pixel(r->Pixel.x + x, r->Pixel.y + y);
                if (p[3] == 255) {
                    lowestOpaqueRow = y;
                    darkest = std::min(darkest, (p[0] + p[1] + p[2]) / 3);
                }
            }
        }
        ASSERT_GE(lowestOpaqueRow, 0) << name;
        // An edge fades out within one pixel; only the soft shadow reaches further below the foot.
        int shadow = 0;
        for (int y = lowestOpaqueRow + 2; y < r->Size.y; ++y) {
            for (int x = 0; x < r->Size.x; ++x) {
                const int a = Pixel(r->Pixel.x + x, r->Pixel.y + y)[3];
                shadow += (a > 0 && a < 100) ? 1 : 0;
            }
        }
        EXPECT_GT(shadow, r->Size.x / 4) << name << " has no soft ground shadow";
        // No near-black ink: decorations outline in a shade of their own colour.
        EXPECT_GT(darkest, 60) << name;
    }
}

TEST_F(ArtAtlasTest, SpecialRegionsCarryTheirLayoutData) {
    const AtlasRegion* panel = Atlas().Find("rounded_rect");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->Border.x, 0.0f);
    EXPECT_LT(panel->Border.x + panel->Border.z, static_cast<float>(panel->Size.x));
    EXPECT_LT(panel->Border.y + panel->Border.w, static_cast<float>(panel->Size.y));
    // Slicing must not cut the corner curve: the pixel just inside both borders is opaque.
    const std::uint8_t* inner = Pixel(panel->Pixel.x + static_cast<int>(panel->Border.x),
                                      panel->Pixel.y + static_cast<int>(panel->Border.w));
    EXPECT_EQ(inner[3], 255);

    // Every texel the white region's uv rect can sample, with bilinear filtering, is opaque white.
    const AtlasRegion* white = Atlas().Find("white");
    ASSERT_NE(white, nullptr);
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

    // The pointing hand's pivot is its fingertip: opaque just below it, clear well above it.
    const AtlasRegion* finger = Atlas().Find("finger");
    ASSERT_NE(finger, nullptr);
    const int tipX = finger->Pixel.x + static_cast<int>(finger->Pivot.x * finger->Size.x);
    const int tipY = finger->Pixel.y + static_cast<int>((1.0f - finger->Pivot.y) * finger->Size.y);
    EXPECT_EQ(Pixel(tipX, tipY + 4)[3], 255);
    EXPECT_EQ(Pixel(tipX, tipY - 4)[3], 0);
}

TEST_F(ArtAtlasTest, WritesAPngAndReportsAPathItCannotWrite) {
    const auto path = std::filesystem::temp_directory_path() / "wayfare_art_atlas_test.png";
    ASSERT_TRUE(Atlas().WritePng(path.string()));
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
    std::filesystem::remove(path);

    LogCapture log;
    EXPECT_FALSE(Atlas().WritePng("/nonexistent-dir/atlas.png"));
    EXPECT_TRUE(log.Contains("/nonexistent-dir/atlas.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
} // namespace wf
