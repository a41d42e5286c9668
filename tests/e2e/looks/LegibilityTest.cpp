// Every text of every screen reads on a phone: the game runs headless on a phone's screen, in
// portrait and in landscape, is played to each screen (the launch, a priced area, a road being
// dragged, income rising, the upgrade popup, the stat buttons, the settings, rating, reset and consent
// popups), and each frame is composed again on the CPU from what the draw recorder kept. Each run of text is
// measured against the colours actually drawn under it: at least 4.5 : 1, or 3 : 1 for large text,
// and nothing drawn after it may cover it.
// The lowest contrast of each screen is printed as a table.
#include "../GameRun.h"
#include "FrameRaster.h"
#include "framework/core/Manager.h"
#include "framework/core/Triggerable.h"
#include "framework/ui/UIEntity.h"
#include "framework/ui/UIManager.h"
#include "game/camera/MCamera.h"
#include "game/cars/LCIncomeText.h"
#include "game/cars/MSimWorld.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/services/rateus/UIEStar.h"
#include "game/services/rateus/UIPRateUsPopup.h"
#include "game/ui/consent/UIPGdrp.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "game/ui/popups/UIPCostPopup.h"
#include "game/ui/reset/UIPReadyToResetPopup.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "game/ui/settings/UIPSaveCodePopup.h"
#include "game/ui/settings/UIPSettingsPopUp.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace wf::test {
namespace {

// Large text, by the usual rule: 24 points and up may read at 3 : 1. A run's median glyph box is
// about 0.7 of its point size (capitals and digits; lower case is smaller, so the rule errs strict).
constexpr float LargeGlyphHeight = 24.0f * 0.7f;
constexpr float NormalBound = 4.5f;
constexpr float LargeBound = 3.0f;
// Text drawn less opaque than this is fading in or out.
constexpr float FadingAlpha = 0.95f;
// A text whose ink something drawn later changed almost everywhere lies behind it (a popup's
// backdrop); one changed in part is overlapped, which no screen may do.
constexpr float HiddenShare = 0.9f;
constexpr float PartlyCoveredShare = 0.1f;
// The selection line of a drag is at least this many pixels across at the launch zoom.
constexpr int MinLineStroke = 6;

float BoundOf(const TextRun& run) {
    return run.GlyphHeight >= LargeGlyphHeight ? LargeBound : NormalBound;
}

std::string Hex(const glm::vec3& c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// How opaque the canvas groups above an object let it be drawn.
float GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (const CanvasGroup* group = t->Object().GetBehaviour<CanvasGroup>()) {
            alpha *= group->Alpha;
        }
    }
    return alpha;
}

// Whether the UI entity an object belongs to (if any) is shown.
bool OnShownEntity(const SceneObject& object) {
    const UIEntity* entity = object.GetBehaviourInParent<UIEntity>();
    return !entity || entity->IsVisible();
}

// The text a run shows, as a player would name it: the shown UI label whose box holds the run's
// middle, or the map label nearest to it.
std::string NameOf(const TextRun& run) {
    const glm::vec2 middle = (run.Min + run.Max) * 0.5f;
    std::string best;
    float bestDistance = 1e9f;
    Engine::Current().Scenes().ForEachRootObject([&](SceneObject& root) {
        for (Text* text : root.GetBehavioursInChildren<Text>()) {
            if (!text->Enabled() || !text->Object().ActiveInHierarchy() || text->GetText().empty() ||
                run.Pass != RenderPass::Ui || GroupAlpha(text->Object()) * text->Color.a < FadingAlpha ||
                !OnShownEntity(text->Object())) {
                continue;
            }
            // The glyphs' own box on the screen (a hidden popup may be scaled to a point).
            const UiRect drawn = text->DrawnRect();
            const glm::mat4& m = text->GetTransform().LocalToWorld();
            const glm::vec2 p = glm::vec2(m * glm::vec4(drawn.Min, 0.0f, 1.0f));
            const glm::vec2 q = glm::vec2(m * glm::vec4(drawn.Max, 0.0f, 1.0f));
            const glm::vec2 lo = glm::min(p, q), hi = glm::max(p, q);
            if (hi.x - lo.x < 1.0f || hi.y - lo.y < 1.0f) {
                continue;
            }
            const float d = glm::distance(glm::clamp(middle, lo, hi), middle);
            if (d < bestDistance) {
                bestDistance = d;
                best = text->GetText();
            }
        }
        for (TextRenderer* text : root.GetBehavioursInChildren<TextRenderer>()) {
            if (!text->Enabled() || !text->Object().ActiveInHierarchy() || text->Text().empty() ||
                run.Pass != RenderPass::World) {
                continue;
            }
            const float d = glm::distance(GameRun::ScreenOf(text->GetTransform().Position()), middle);
            if (d < bestDistance) {
                bestDistance = d;
                best = text->Text();
            }
        }
    });
    std::replace(best.begin(), best.end(), '\n', ' ');
    return best.size() > 28 ? best.substr(0, 27) + "~" : best;
}

struct ScreenLow {
    std::string Screen;
    int Texts = 0;
    TextRun Lowest;
    std::string Name;
};

class LegibilityTest : public E2eTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    static MData& Data() { return *Managers::Resolve<MData>(); }
    static MMeta& Meta() { return *Managers::Resolve<MMeta>(); }
    static UIManager& Ui() { return *Managers::Resolve<UIManager>(); }

    // Composes the next frame and checks every text of it; the screen's lowest goes in the table.
    // Returns the composed frame.
    FrameRaster Measure(GameRun& run, const std::string& screen, bool expectMapText = false) {
        run.Frames(1);
        FrameRaster frame(*run.Game.Render().Recorder());
        if (const char* folder = std::getenv("WAYFARE_LOOKS_SHOTS")) {
            frame.Write(fmt::format("{}/{}x{}-{}.png", folder, frame.Size().x, frame.Size().y, screen));
        }
        ScreenLow low{screen, 0, {}, {}};
        bool mapText = false;
        for (const TextRun& text : frame.Texts()) {
            if (text.Alpha < FadingAlpha) {
                continue; // on its way in or out (an income label's last half): not read now
            }
            if (text.Covered >= HiddenShare) {
                continue; // behind a popup or its dimmed backdrop: not meant to be read now
            }
            ++low.Texts;
            mapText = mapText || text.Pass == RenderPass::World;
            EXPECT_GE(text.Contrast, BoundOf(text))
                << screen << ": \"" << NameOf(text) << "\" " << Hex(text.Ink) << " on "
                << Hex(text.Background) << " at (" << text.Min.x << ", " << text.Min.y << "), "
                << text.GlyphHeight << " px glyphs";
            EXPECT_LE(text.Covered, PartlyCoveredShare)
                << screen << ": \"" << NameOf(text) << "\" is partly covered by what is drawn after it ("
                << text.Covered * 100.0f << " % of its ink)";
            if (low.Texts == 1 || text.Contrast / BoundOf(text) < low.Lowest.Contrast / BoundOf(low.Lowest)) {
                low.Lowest = text;
            }
        }
        EXPECT_GT(low.Texts, 0) << screen << ": no text drawn";
        if (expectMapText) {
            EXPECT_TRUE(mapText) << screen << ": no label of the map on the screen";
        }
        if (low.Texts > 0) {
            low.Name = NameOf(low.Lowest);
        }
        _table.push_back(low);
        return frame;
    }

    template <class T> void ShowAndMeasure(GameRun& run, const std::string& screen) {
        T* popup = Ui().ResolveUIEntity<T>();
        ASSERT_NE(popup, nullptr) << screen;
        popup->Show(true).Forget();
        run.Frames(90); // its show animation is over
        Measure(run, screen);
        popup->Hide(false).Forget();
        run.Frames(30);
    }

    void PrintTable(glm::ivec2 screen) const {
        std::printf("lowest text contrast on each screen at %d x %d (bound 4.5 : 1, large text 3 : 1)\n",
                    screen.x, screen.y);
        std::printf("%-16s %5s  %-28s %7s %7s %6s %5s\n", "screen", "texts", "lowest text", "ink", "under",
                    "ratio", "bound");
        for (const ScreenLow& row : _table) {
            std::printf("%-16s %5d  %-28s %7s %7s %6.2f %5.1f\n", row.Screen.c_str(), row.Texts,
                        row.Name.c_str(), Hex(row.Lowest.Ink).c_str(), Hex(row.Lowest.Background).c_str(),
                        row.Lowest.Contrast, BoundOf(row.Lowest));
        }
        for (const std::string& note : _notes) {
            std::printf("%s\n", note.c_str());
        }
    }

    std::vector<ScreenLow> _table;
    std::vector<std::string> _notes;
};

TEST_P(LegibilityTest, EveryTextOfEveryScreenStandsOutFromWhatIsDrawnUnderIt) {
    const glm::ivec2 screen = GetParam();
    GameRun run(dataDir, screen, true);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    run.Frames(GameRun::Settled);
    Measure(run, "launch");

    // A level's opening offers the neighbouring areas for money: their badges carry the price, on
    // the look of money short and then of money enough.
    Meta().AddExp(Meta().CCPointsToCompleteLevel * 1.01);
    run.Frames(120);
    // The launch frames the start area for the phone; the player looks over at the priced badge.
    MCamera& camera = *Managers::Resolve<MCamera>();
    const CArea* priced = nullptr;
    for (CArea* area : CArea::GetAllComponents()) {
        if (area && area->State.Value() == AreaState::CanUnlockForMoney && area->AreaUnlock) {
            priced = area;
            break;
        }
    }
    ASSERT_NE(priced, nullptr) << "a level's opening offers no area for money";
    camera.MoveSmoothlyTo(priced->AreaUnlock->UnlockForMoneyButton->Object().GetTransform().Position(), 0.2f);
    run.Frames(60);
    Measure(run, "area price", true);
    Data().CCData.Money = 1e6;
    run.Frames(30);
    Measure(run, "area affordable", true);
    Data().CCData.Money = 500;
    camera.MoveSmoothlyTo(
        (GameRun::FindCity(6)->GetTransform().Position() + GameRun::FindCity(5)->GetTransform().Position()) *
            0.5f,
        0.2f);
    run.Frames(60);

    // A road held mid-drag shows its price beside the target city.
    constexpr int from = 6, to = 5, finger = 7;
    const glm::vec2 a = GameRun::ScreenOfCity(from), b = GameRun::ScreenOfCity(to);
    run.Pointer(PlatformEventType::PointerDown, finger, a);
    run.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        run.Pointer(PlatformEventType::PointerMove, finger, a + (b - a) * (float(i) / 10.0f));
        run.Frames(1);
    }
    run.Frames(20);
    const FrameRaster dragged = Measure(run, "road price");
    // The selection line stands out from the land it crosses (3 : 1, as any mark the player must
    // see) and is a clear stroke, not a hairline, across its middle.
    {
        const glm::vec2 middle = (a + b) * 0.5f;
        const glm::vec2 across = glm::normalize(glm::vec2(-(b - a).y, (b - a).x));
        auto at = [&](float offset) {
            const glm::ivec2 p(middle + across * offset);
            return dragged.At(p.x, p.y);
        };
        const glm::vec3 land = at(-40.0f); // below: the price popup stands above the target city
        EXPECT_GE(ContrastRatio(at(0.0f), land), 3.0f)
            << "the selection line " << Hex(at(0.0f)) << " on " << Hex(land);
        // Across the stroke from its middle outwards, as far as it stands out.
        int stroke = 1;
        for (const float step : {1.0f, -1.0f}) {
            for (float offset = step; std::abs(offset) <= 30.0f && ContrastRatio(at(offset), land) >= 1.5f;
                 offset += step) {
                ++stroke;
            }
        }
        EXPECT_GE(stroke, MinLineStroke) << "the selection line is " << stroke << " px wide";
        _notes.push_back(fmt::format("selection line {} on {}: {:.2f} : 1, {} px wide", Hex(at(0.0f)),
                                     Hex(land), ContrastRatio(at(0.0f), land), stroke));
    }
    run.Pointer(PlatformEventType::PointerUp, finger, b);
    run.Frames(2);

    // Income rising: a label in the opaque half of its life.
    bool rising = false;
    for (int frame = 0; frame < 30 * GameRun::FramesPerSecond && !rising; ++frame) {
        run.Frames(1);
        Managers::Resolve<MSimWorld>()->World().Filter<SoaInclude<LCIncomeText>>().Each(
            [&rising](SoaEntity, LCIncomeText& label) { rising = rising || label.Progress() > 0.25f; });
    }
    ASSERT_TRUE(rising) << "no income label within 30 s of a road";
    Measure(run, "income", true);

    // The upgrade popup of the connected city, opened by a tap, with money for its upgrade.
    Data().CCData.Money = 1e4;
    run.Tap(GameRun::ScreenOfCity(from));
    run.Frames(60);
    ASSERT_NE(Ui().ResolveUIEntity<UIPCityUpgradePopup>(), nullptr);
    ASSERT_TRUE(Ui().ResolveUIEntity<UIPCityUpgradePopup>()->IsOpen.Value())
        << "a tap opens the upgrade popup";
    Measure(run, "upgrade popup");
    Ui().ResolveUIEntity<UIPCityUpgradePopup>()->Hide(false).Forget();
    run.Frames(30);

    // The next level brings the stat upgrade buttons: grey while money is short, green once it covers them.
    Meta().AddExp(Meta().CCPointsToCompleteLevel * 1.01);
    Data().CCData.Money = 0;
    run.Frames(120);
    ASSERT_GE(Data().CCData.Level, UIWGameplay::ButtonsFromLevel);
    Measure(run, "stats short");
    Data().CCData.Money = 1e6;
    run.Frames(30);
    Measure(run, "stats enough");

    ShowAndMeasure<UIPSettingsPopUp>(run, "settings");
    // The save code's card with the longest of its texts: the export's outcome, with the code's start.
    UIPSaveCodePopup* saveCode = Ui().ResolveUIEntity<UIPSaveCodePopup>();
    ASSERT_NE(saveCode, nullptr);
    saveCode->ShowExport();
    ShowAndMeasure<UIPSaveCodePopup>(run, "save code");
    ShowAndMeasure<UIPReadyToResetPopup>(run, "ready to reset");
    ShowAndMeasure<UIPResetConfirmationPopup>(run, "reset confirm");
    ShowAndMeasure<UIPGdrp>(run, "consent");

    // Rating: three stars lit by a tap; lit stars are a saturated gold, unlit ones read as grey.
    UIPRateUsPopup* rate = Ui().ResolveUIEntity<UIPRateUsPopup>();
    ASSERT_NE(rate, nullptr);
    rate->Show(false).Forget();
    run.Frames(10);
    ASSERT_EQ(rate->RateStars.size(), 5u);
    auto middleOf = [](UIEStar* star) {
        const auto c = RectTransform::Of(star->Object()).ScreenCorners();
        return (c[0] + c[2]) * 0.5f;
    };
    run.Tap(middleOf(rate->RateStars[2]));
    run.Frames(90);
    const FrameRaster stars = Measure(run, "rate us");
    auto chroma = [&](UIEStar* star) {
        const glm::vec2 m = middleOf(star);
        const glm::vec3 c = stars.At(int(m.x), int(m.y));
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    };
    for (int i = 0; i < 5; ++i) {
        if (i <= 2) {
            EXPECT_GE(chroma(rate->RateStars[i]), 0.5f) << "star " << i + 1 << " is lit but not gold";
        } else {
            EXPECT_LE(chroma(rate->RateStars[i]), 0.15f)
                << "star " << i + 1 << " is unlit but looks coloured";
        }
    }
    PrintTable(screen);
}

INSTANTIATE_TEST_SUITE_P(Phone, LegibilityTest, ::testing::Values(glm::ivec2{390, 844}, glm::ivec2{844, 390}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& size) {
                             return fmt::format("{}x{}", size.param.x, size.param.y);
                         });

} // namespace
} // namespace wf::test
