/*
 * Plays the cross-fade, hole and effect transitions on windows A and B and checks what the player
 * would see at chosen moments. Each test calls BootWithTransitions first, which registers the
 * three under the keys Cross, Hole and Effect and leaves window A shown. It then starts one
 * transition and advances the frames itself, so the times in a test add up from the moment of the
 * call. Alpha, scale or effect factor show how far the transition has come, and the raycaster
 * shows whether it blocks input.
 */
#include "framework/ui/UIFixture.h"
#include "game/ui/UITCrossFade.h"
#include "game/ui/UITImageWithEmptyCenter.h"
#include "game/ui/UITTransitionEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/TransitionEffect.h"

namespace wf::test {
namespace {

class TransitionsTest : public UIFixture {
protected:
    // Windows A (with panel P) and B (with P and Q), and the three transitions.
    void BootWithTransitions(UITCrossFade::Settings crossFade) {
        AddWindowsAndPanels();
        config->Transitions["Cross"] = &TemplateRegistry::Register("Cross", [crossFade](SceneObject& root) {
            AddUiRoot(root);
            root.AddBehaviour<UITCrossFade>(crossFade);
        });
        config->Transitions["Hole"] = &TemplateRegistry::Register("Hole", [](SceneObject& root) {
            AddUiRoot(root);
            // The hole test finds these two by child index, picture 0 and cover 1, so their order
            // of creation must stay.
            SceneObject& picture = root.CreateChild("Picture");
            SceneObject& cover = root.CreateChild("Cover");
            cover.AddBehaviour<Image>();
            // The picture grows from scale 1 to 8 in 0.3 s, then the screen stays covered for at
            // least 0.2 s.
            root.AddBehaviour<UITImageWithEmptyCenter>(UITImageWithEmptyCenter::Settings{
                1.0f, 8.0f, 0.3f, 0.2f, &RectTransform::Of(picture), &cover});
        });
        config->Transitions["Effect"] = &TemplateRegistry::Register("Effect", [](SceneObject& root) {
            AddUiRoot(root);
            SceneObject& overlay = root.CreateChild("Overlay");
            overlay.AddBehaviour<Image>();
            TransitionEffect& effect = overlay.AddBehaviour<TransitionEffect>();
            root.AddBehaviour<UITTransitionEffect>(UITTransitionEffect::Settings{&effect, 0.3f, 0.2f});
        });
        Boot();
        AsyncTask<> a = manager->ShowWindow<WinA>();
        Finish(a);
        // Drops the entries made by showing window A, so that later counts cover the transition
        // alone.
        Journal().clear();
    }
    UITransition& Transition(const char* key) { return *manager->AvailableTransitions().at(key); }
    bool Covering(const char* key) { return Transition(key).Raycaster()->Enabled(); }
    float AlphaOf(UIEntity& e) { return e.CG()->Alpha; }
};

TEST_F(TransitionsTest, TheDefaultCrossFadeBlendsBothWindowsOverOneSecond) {
    BootWithTransitions({});
    WinA& a = Entity<WinA>();
    WinB& b = Entity<WinB>();
    // Q belongs to window B only, so it has to fade in with B, while P is in both windows and
    // keeps its alpha.
    PanelQ& q = Entity<PanelQ>();
    AsyncTask<> swap = b.ShowWithTransition("Cross");
    Seconds(0.5);
    EXPECT_NEAR(AlphaOf(a), 0.5f, 0.04f);
    EXPECT_NEAR(AlphaOf(b), 0.5f, 0.04f); // both started in the same frame
    EXPECT_NEAR(AlphaOf(q), 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(AlphaOf(Entity<PanelP>()), 1.0f); // kept by both windows: untouched
    EXPECT_TRUE(Covering("Cross"));
    Finish(swap);
    EXPECT_FALSE(Covering("Cross"));
    EXPECT_FALSE(a.IsVisible());
    EXPECT_FLOAT_EQ(AlphaOf(a), 1.0f); // looks normal when shown again
    EXPECT_FLOAT_EQ(AlphaOf(b), 1.0f);
    EXPECT_EQ(manager->CurrentWindow().Value(), &b);
    // P stays open through the swap, so it must not get a second show event.
    EXPECT_EQ(CountInJournal("P:OnShowBegin"), 0);
}

TEST_F(TransitionsTest, ALateOpeningStartWaitsForTheCallersTask) {
    BootWithTransitions({1.0f, 0.5f, 1.0f});
    WinA& a = Entity<WinA>();
    WinB& b = Entity<WinB>();
    bool loaded = false;
    AsyncTask<> swap = b.ShowWithTransition("Cross", [&]() -> AsyncTask<> {
        co_await Delay(0.3); // asked for once half the duration has passed
        loaded = true;
    });
    // The task is asked for at 0.5 s and ends at about 0.8 s, so at 0.75 s B is still closed while
    // A has faded to 1 - 0.75 = 0.25.
    Seconds(0.75);
    EXPECT_FALSE(b.IsVisible()); // not opened before the task has finished
    EXPECT_NEAR(AlphaOf(a), 0.25f, 0.04f);
    Seconds(0.1);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(b.IsVisible());
    // At 0.85 s B has been opening for about 0.05 s. A one-second fade begun at 0.5 s without
    // waiting would already be at about 0.35 and fail here.
    EXPECT_LT(AlphaOf(b), 0.25f);
    Finish(swap);
    EXPECT_FLOAT_EQ(AlphaOf(b), 1.0f);
}

TEST_F(TransitionsTest, TheHoleStaysClosedUntilALongTaskEnds) {
    BootWithTransitions({});
    auto& hole = Transition("Hole");
    SceneObject& cover = hole.Object().GetTransform().GetChild(1).Object();
    SceneObject& picture = hole.Object().GetTransform().GetChild(0).Object();
    bool loaded = false;
    AsyncTask<> swap = Entity<WinB>().ShowWithTransition("Hole", [&]() -> AsyncTask<> {
        co_await Delay(1.0);
        loaded = true;
    });
    EXPECT_FALSE(cover.ActiveSelf());
    // Half of the 0.3 s growth gives 1 + 7 * 0.5 = 4.5. One frame adds about 0.4, which the bounds
    // of 4.0 and 5.2 leave room for.
    Seconds(0.15);
    EXPECT_GT(picture.GetTransform().LocalScale().x, 4.0f); // growing, linearly
    EXPECT_LT(picture.GetTransform().LocalScale().x, 5.2f);
    Seconds(0.25);
    EXPECT_TRUE(cover.ActiveSelf());
    EXPECT_EQ(manager->CurrentWindow().Value(), &Entity<WinB>()); // swapped while covered
    // Now at 0.9 s. Growth and hidden time alone would have ended at 0.3 + 0.2 = 0.5 s, so only
    // the unfinished task can still hold the cover.
    Seconds(0.5); // past the hidden duration, not past the task
    EXPECT_TRUE(cover.ActiveSelf());
    EXPECT_TRUE(Covering("Hole"));
    Seconds(0.4);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(cover.ActiveSelf());
    Finish(swap);
    // The picture must be back at its starting scale, or the next run would begin from a grown
    // one.
    EXPECT_FLOAT_EQ(picture.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(Covering("Hole"));
}

TEST_F(TransitionsTest, TheEffectRevealsCoversAndConcealsWhileBlockingInput) {
    BootWithTransitions({});
    auto& effect =
        *Transition("Effect").Object().GetTransform().GetChild(0).Object().GetBehaviour<TransitionEffect>();
    std::vector<float> factors;
    std::vector<bool> blocking;
    AsyncTask<> over = manager->ShowTransition("Effect"); // over the current window, no change
    // The first sample is taken before any frame runs, so input has to be blocked from the moment
    // ShowTransition returns, and in each later sample until the task is done.
    while (!over.IsDone()) {
        factors.push_back(effect.EffectFactor());
        blocking.push_back(Covering("Effect"));
        Frames(1);
    }
    EXPECT_FALSE(Covering("Effect"));
    EXPECT_EQ(std::count(blocking.begin(), blocking.end(), false), 0);
    float peak = *std::max_element(factors.begin(), factors.end());
    EXPECT_FLOAT_EQ(peak, 1.0f);
    EXPECT_FLOAT_EQ(effect.EffectFactor(), 0.0f);
    // 0.3 s up, 0.2 s covered, 0.3 s down, a frame or two of hand-over.
    EXPECT_NEAR(factors.size() / 60.0, 0.8, 0.06);
    EXPECT_EQ(manager->CurrentWindow().Value(), &Entity<WinA>());
}

} // namespace
} // namespace wf::test
