/*
 * Drives single UI entities through show and hide and checks visibility, hook order, animation
 * counts and the disposable bags. A test boots a panel from a template, starts a show or hide,
 * steps time by hand and then reads the task, the entity and the journal. The journal is one
 * static list that also receives OnCreation lines during boot, so tests that compare it whole
 * clear it just before the step under test.
 */
#include "UIFixture.h"

namespace wf::test {
namespace {

class UIEntityTest : public UIFixture {
protected:
    // The object name "S" becomes the prefix of each journal line. A duration of 0 creates no
    // animation child for that direction.
    PanelS& BootPanel(float open, float close) {
        Add(EntityTemplate<PanelS>("S", open, close));
        Boot();
        return Entity<PanelS>();
    }
    // Picks by position: a name starting with 'O' means child 0, any other means child 1.
    // EntityTemplate adds Open before Close and only for durations above 0, so "Close" is at index
    // 1 only when the panel was booted with both durations positive.
    StepAnimation& Anim(UIEntity& e, const char* child) {
        return *e.Object()
                    .GetTransform()
                    .GetChild(child[0] == 'O' ? 0 : 1)
                    .Object()
                    .GetBehaviour<StepAnimation>();
    }
};

TEST_F(UIEntityTest, WithoutAnimationsAShowEndsInTheSameCallAndHooksRunInOrder) {
    PanelS& s = BootPanel(0, 0);
    EXPECT_FALSE(s.IsVisible()); // every entity begins hidden
    Journal().clear();
    AsyncTask<> show = s.Show();
    EXPECT_TRUE(show.IsDone());
    EXPECT_TRUE(s.IsVisible());
    EXPECT_TRUE(s.IsOpen.Value());
    // OnShowBegin still sees the old IsOpen value.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S:OnShowBegin", "S:OnShowEnd"}));

    Journal().clear();
    AsyncTask<> hide = s.Hide();
    EXPECT_TRUE(hide.IsDone());
    EXPECT_FALSE(s.IsVisible());
    EXPECT_FALSE(s.IsOpen.Value());
    // OnHideEnd runs while the canvas is still on.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S:OnHideBegin", "S:OnHideEnd"}));
}

TEST_F(UIEntityTest, HideDuringShowCancelsTheShowAnimationAndSkipsOnShowEnd) {
    PanelS& s = BootPanel(0.5f, 0.2f);
    StepAnimation& open = Anim(s, "Open");
    EXPECT_EQ(open.Creations, 1);
    Journal().clear();
    AsyncTask<> show = s.Show();
    Seconds(0.2);
    EXPECT_FALSE(show.IsDone());
    AsyncTask<> hide = s.Hide();
    Finish(hide);
    EXPECT_TRUE(show.IsDone());
    EXPECT_FALSE(show.IsFaulted()); // the interrupted show ends quietly
    // Finished is raised only after Play's loop has run its full 0.5 seconds. The show was cut off
    // at 0.2, so the count stays 0.
    EXPECT_EQ(open.Finished, 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S:OnShowBegin", "S:OnHideBegin", "S:OnHideEnd"}));
    EXPECT_FALSE(s.IsVisible());
}

TEST_F(UIEntityTest, ShowDuringHideKeepsTheCanvasOnAndDoesNotReset) {
    PanelS& s = BootPanel(0.2f, 0.5f);
    StepAnimation& open = Anim(s, "Open");
    AsyncTask<> first = s.Show();
    Finish(first);
    // Taken as a baseline because the first show starts from a dark canvas; only resets made by
    // the second show matter below.
    int resetsAfterFirstShow = open.Resets;
    Journal().clear();

    AsyncTask<> hide = s.Hide();
    Seconds(0.2);
    EXPECT_TRUE(s.IsVisible());
    AsyncTask<> again = s.Show();
    EXPECT_TRUE(s.IsVisible());
    Finish(again);
    EXPECT_TRUE(hide.IsDone());
    EXPECT_TRUE(s.IsVisible());
    EXPECT_EQ(open.Resets, resetsAfterFirstShow); // shown from the still-enabled canvas
    // The hook writes a different line when the canvas is already off, so both spellings must be
    // absent to prove that the interrupted hide never reached its end.
    EXPECT_EQ(CountInJournal("S:OnHideEnd"), 0);
    EXPECT_EQ(CountInJournal("S:OnHideEnd(dark)"), 0);
    EXPECT_EQ(Journal().back(), "S:OnShowEnd");
}

TEST_F(UIEntityTest, AHideWithoutAnimationClearsItsBagResetsAndEndsBeforeTheCanvasGoesDark) {
    PanelS& s = BootPanel(0.2f, 0.5f);
    // Without animation the show ends in the call, although the panel has a 0.2 second open
    // animation.
    AsyncTask<> show = s.Show(false);
    EXPECT_TRUE(show.IsDone());
    int cleared = 0;
    s.HideAnimationDisposables().Add([&] { ++cleared; });
    s.ShowtimeDisposables().Add([&] { ++cleared; });
    s.ButtonsBindingsDisposables().Add([&] { ++cleared; });
    int resets = Anim(s, "Close").Resets;
    Journal().clear();
    AsyncTask<> hide = s.Hide(false);
    EXPECT_TRUE(hide.IsDone());
    EXPECT_EQ(cleared, 3);
    EXPECT_EQ(Anim(s, "Close").Resets, resets + 1);
    EXPECT_EQ(Anim(s, "Close").Plays, 0);
    // The plain OnHideEnd line, without "(dark)", shows that the canvas was still on when the hook
    // ran.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S:OnHideBegin", "S:OnHideEnd"}));
    EXPECT_FALSE(s.IsVisible());
}

TEST_F(UIEntityTest, DelayedEntriesStartTogetherAndEmptyEntriesAreSkipped) {
    struct Built {
        StepAnimation* shortDelay;
        StepAnimation* longDelay;
        StepAnimation* ignoredDelay;
    };
    // Static, so the builder lambda reaches it without a capture. Each run of the builder
    // overwrites the pointers, so they name the latest instance.
    static Built built;
    Add(TemplateRegistry::Register("Delays", [](SceneObject& root) {
        AddUiRoot(root);
        auto& e = root.AddBehaviour<PanelS>();
        built.shortDelay = &root.CreateChild("a").AddBehaviour<StepAnimation>(0.1f);
        built.longDelay = &root.CreateChild("b").AddBehaviour<StepAnimation>(0.1f);
        built.ignoredDelay = &root.CreateChild("c").AddBehaviour<StepAnimation>(0.1f);
        e.SetOpenAnimations({AnimationData{built.shortDelay, true, 0.2f}, AnimationData{},
                             AnimationData{built.longDelay, true, 0.5f},
                             AnimationData{built.ignoredDelay, false, 3.0f}});
    }));
    Boot();
    PanelS& s = Entity<PanelS>();
    double start = Time::UnscaledTimeSinceStart();
    AsyncTask<> show = s.Show();
    Finish(show);
    EXPECT_NEAR(built.ignoredDelay->StartedAt - start, 0.0, 1e-6); // StartWithDelay false: at once
    EXPECT_NEAR(built.shortDelay->StartedAt - start, 0.2, 0.02);
    EXPECT_NEAR(built.longDelay->StartedAt - start, 0.5, 0.02); // not 0.2 + 0.5
    // The show lasts as long as its slowest entry: 0.5 delay plus 0.1 play gives 0.6. The unused
    // 3.0 delay adds nothing.
    EXPECT_NEAR(Time::UnscaledTimeSinceStart() - start, 0.6, 0.04);
    EXPECT_EQ(built.shortDelay->BeforeStarts, 1);
}

TEST_F(UIEntityTest, EveryButtonFoundAtCreationExecutesUiButtonClickedOnce) {
    Add(TemplateRegistry::Register("WithButtons", [](SceneObject& root) {
        AddUiRoot(root);
        root.AddBehaviour<PanelS>();
        root.CreateChild("b1").AddBehaviour<Button>();
        SceneObject& hidden = root.CreateChild("group");
        // The parent is switched off before b2 is added, so finding two buttons proves that the
        // search includes inactive objects.
        hidden.SetActive(false);
        hidden.CreateChild("b2").AddBehaviour<Button>();
    }));
    Boot();
    PanelS& s = Entity<PanelS>();
    ASSERT_EQ(s.Buttons().size(), 2u);
    int clicks = 0;
    Subscription sub = manager->UiButtonClicked.Subscribe([&] { ++clicks; });
    s.Buttons()[0]->OnClick.Execute();
    s.Buttons()[1]->OnClick.Execute();
    EXPECT_EQ(clicks, 2);
    // A button added later is not the entity's.
    Button& late = s.Object().CreateChild("late").AddBehaviour<Button>();
    late.OnClick.Execute();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIEntityTest, SwitchingTheObjectOffClearsAllFourBags) {
    PanelS& s = BootPanel(0, 0);
    int cleared = 0;
    for (SubscriptionBag* bag : {&s.ShowtimeDisposables(), &s.ButtonsBindingsDisposables(),
                                 &s.ShowAnimationDisposables(), &s.HideAnimationDisposables()}) {
        bag->Add([&] { ++cleared; });
    }
    // No hide is called: switching the object off is enough to empty the bags.
    s.Object().SetActive(false);
    EXPECT_EQ(cleared, 4);
}

TEST_F(UIEntityTest, DestroyingAnEntityMidShowEndsItsPipelineWithoutTouchingIt) {
    PanelS& s = BootPanel(1.0f, 0);
    AsyncTask<> show = s.Show();
    Frames(3);
    // From here on s may dangle, so only the task and the journal are read. The extra frames give
    // the suspended show time to end.
    SceneObject::Destroy(s.Object());
    Frames(3);
    EXPECT_TRUE(show.IsDone());
    EXPECT_EQ(CountInJournal("S:OnShowEnd"), 0);
}

} // namespace
} // namespace wf::test
