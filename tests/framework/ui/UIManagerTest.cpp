/*
 * Boots a UIManager in a headless scene and checks what showing, hiding, fading and transitions
 * leave behind. Templates go into the fixture's config before Boot, because the manager creates
 * its entities from that config while Boot runs its frames. The cases then act through the
 * manager, through UIM or through an entity's own Show, and read the outcome from the window
 * stack, the list of shown panels, the hook journal, the log and the scene tree. The calls run up
 * to their first wait straight away, so some checks come before any frame has passed, while
 * Finish, Frames and Seconds drive the rest.
 */
#include "UIFixture.h"
#include "platform/ui/Image.h"

namespace wf::test {
namespace {

// Adds a standard set of windows, panels and a popup to the fixture. Windows A and B get no
// animations of their own; the two durations reach only P, Q, S and X.
class UIManagerTest : public UIFixture {
protected:
    // Windows A (with panel P) and B (with panels P and Q), panels P, Q, a self-dependent S and
    // a popup X; every open animation takes `open` seconds.
    void BootWindows(float open = 0.0f, float close = 0.0f) {
        AddWindowsAndPanels(open, close);
        // S and X are not start-up entries, so they are created one per frame after the others.
        // Boot's ten frames leave room for both before a test looks them up.
        Add(EntityTemplate<PanelS>("S", open, close), false);
        Add(EntityTemplate<PopupX>("X", open, close), false);
        Boot();
    }
    // Returned by value, so a test compares a snapshot of the list in show order.
    std::vector<UIPanel*> Shown() const { return manager->ShowedPanels(); }
};

TEST_F(UIManagerTest, BuildsTheDrawingGroupsInOrderAndFilesEntitiesIntoThem) {
    BootWindows();
    Add(EntityTemplate<Plain>("Plain"));
    // Children are listed in sibling order, so the comparison checks the order of the groups as
    // well as their names.
    std::vector<std::string> names;
    for (Transform* child : manager->Object().GetTransform().Children()) {
        names.push_back(child->Object().Name());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"DefaultParent", "Windows", "WindowDependentPanels",
                                        "SelfDependentPanels", "PopUpPanels", "Transitions", "FadeImage"}));
    struct Case {
        UIEntity* entity;
        const char* group;
    } cases[] = {{&Entity<WinA>(), "Windows"},
                 {&Entity<PanelP>(), "WindowDependentPanels"},
                 {&Entity<PanelS>(), "SelfDependentPanels"},
                 {&Entity<PopupX>(), "PopUpPanels"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.entity->Object().GetTransform().Parent(), &manager->GroupObject(c.group)->GetTransform())
            << c.group;
        EXPECT_EQ(manager->GroupObject(c.group)->Layer(), 5);
    }
    EXPECT_EQ(Managers::Resolve<UIManager>(), manager);
    // Look-ups are by exact type.
    EXPECT_EQ(manager->ResolveUIEntity<UIPanel>(), nullptr);
}

TEST_F(UIManagerTest, StartUpEntriesAppearTogetherAndTheRestOnePerFrame) {
    config->UIEntities.push_back({nullptr, true}); // an entry without a template is skipped
    Add(EntityTemplate<WinA>("A"));
    Add(EntityTemplate<PanelP>("P"));
    Add(EntityTemplate<PanelS>("S"), false);
    Add(EntityTemplate<PopupX>("X"), false);
    // The root is built by hand because Boot does not switch LogEnabled on, and the creation
    // frames can only be read from the log.
    SceneObject& root = ActiveScene().CreateObject("UIRoot");
    root.AddBehaviour<Canvas>();
    UIManager::Settings s;
    s.Config = config;
    s.LogEnabled = true;
    manager = &root.AddBehaviour<UIManager>(s);
    Frames(10);
    std::vector<std::string> instantiated;
    for (const LogLine& l : log.Lines()) {
        auto at = l.Text.find(" => instantiated at ");
        if (at != std::string::npos) {
            // The name lies between "</b> ", which is five characters long, and the arrow; the
            // frame is whatever follows the last "= ". The arrow itself cannot match that search,
            // since its '=' is followed by '>'. A line with "</b> A => instantiated at" that ends
            // in "= 0" becomes "A@0".
            std::string name = l.Text.substr(l.Text.find("</b> ") + 5, at - l.Text.find("</b> ") - 5);
            instantiated.push_back(name + "@" + l.Text.substr(l.Text.rfind("= ") + 2));
        }
    }
    // A and P share frame 0, then S and X take frames 1 and 2. The entry without a template uses
    // up no frame.
    EXPECT_EQ(instantiated, (std::vector<std::string>{"A@0", "P@0", "S@1", "X@2"}));
    EXPECT_TRUE(log.Contains("A => registered at "));
}

TEST_F(UIManagerTest, ShowingAThenBThenHidingLeavesAShownTwiceOnTheStack) {
    BootWindows();
    AsyncTask<> a = UIM::ShowWindow<WinA>();
    Finish(a);
    AsyncTask<> b = UIM::ShowWindow<WinB>();
    Finish(b);
    EXPECT_EQ(manager->CurrentWindow().Value(), &Entity<WinB>());
    EXPECT_EQ(Shown(), (std::vector<UIPanel*>{&Entity<PanelP>(), &Entity<PanelQ>()}));

    AsyncTask<> hide = manager->HideCurrentWindow(true);
    Finish(hide);
    Frames(2);
    // A's first entry stays where it was and reopening A adds another, while B is gone, so the
    // stack holds A twice.
    EXPECT_EQ(manager->WindowsStack(), (std::vector<UIWindow*>{&Entity<WinA>(), &Entity<WinA>()}));
    EXPECT_EQ(manager->CurrentWindow().Value(), &Entity<WinA>());
    EXPECT_TRUE(Entity<WinA>().IsVisible());
    EXPECT_FALSE(Entity<WinB>().IsVisible());
    // B's hide hooks ran a second time when A reopened while B was still current.
    EXPECT_EQ(CountInJournal("B:OnHideBegin"), 2);
    // A does not list Q: Q went, P stayed.
    EXPECT_EQ(Shown(), (std::vector<UIPanel*>{&Entity<PanelP>()}));
}

TEST_F(UIManagerTest, ClosingTheLastWindowHidesEveryWindowDependentPanel) {
    // The 0.3 second close animations make an immediate hide of P and Q distinguishable from an
    // animated one.
    BootWindows(0.3f, 0.3f);
    AsyncTask<> b = manager->ShowWindow<WinB>();
    Finish(b);
    AsyncTask<> s = manager->ShowPanel<PanelS>();
    Finish(s);
    Journal().clear();
    AsyncTask<> hide = manager->HideCurrentWindow(true);
    Finish(hide);
    EXPECT_EQ(manager->CurrentWindow().Value(), nullptr);
    EXPECT_TRUE(manager->WindowsStack().empty());
    // S is shown on its own account, not because a window lists it, so closing the last window
    // leaves it in the list.
    EXPECT_EQ(Shown(), (std::vector<UIPanel*>{&Entity<PanelS>()}));
    EXPECT_FALSE(Entity<PanelP>().IsVisible()); // without animation: gone at once
    EXPECT_FALSE(Entity<PanelQ>().IsVisible());
}

TEST_F(UIManagerTest, WrongHidesWarnAndChangeNothing) {
    BootWindows();
    // The log is read without running a frame, so the message has to be written within the call
    // itself.
    AsyncTask<> none = manager->HideCurrentWindow(true);
    EXPECT_TRUE(log.Contains("<b>[UIManager]:</b> Nothing to hide. There is no open window."));
    AsyncTask<> a = manager->ShowWindow<WinA>();
    Finish(a);
    AsyncTask<> notTop = manager->HideWindow(Entity<WinB>(), true);
    EXPECT_TRUE(log.Contains("Couldn't hide WinB window. It is not opened."));
    EXPECT_EQ(manager->WindowsStack(), (std::vector<UIWindow*>{&Entity<WinA>()}));
    AsyncTask<> plain = manager->HidePanel(Entity<PanelS>()); // not shown: silent
    // This covers the two messages above as well: a wrong hide is reported below error level.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(UIManagerTest, PanelsDrawInShowOrderAndAShownPanelKeepsItsPlace) {
    BootWindows();
    PanelP& p = Entity<PanelP>();
    PanelQ& q = Entity<PanelQ>();
    AsyncTask<> showP = manager->ShowPanel(p);
    AsyncTask<> showQ = manager->ShowPanel(q);
    // No frame has run since the two calls, so a panel's place among its siblings must be set
    // before its show first waits.
    EXPECT_GT(q.Object().GetTransform().SiblingIndex(), p.Object().GetTransform().SiblingIndex());
    // Emptied so that a single hook run by the second show of P would be seen.
    Journal().clear();
    AsyncTask<> again = manager->ShowPanel(p);
    EXPECT_GT(q.Object().GetTransform().SiblingIndex(), p.Object().GetTransform().SiblingIndex());
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Shown(), (std::vector<UIPanel*>{&p, &q}));
}

TEST_F(UIManagerTest, APanelBothWindowsListStaysWithoutReplayingItsShow) {
    BootWindows(0.2f, 0.2f);
    AsyncTask<> b = manager->ShowWindow<WinB>();
    Finish(b);
    // Thirty frames at 1/60 second are 0.5 seconds, enough for the 0.2 second animations to end,
    // so none of their hooks can land in the journal after it is cleared.
    Frames(30);
    Journal().clear();
    AsyncTask<> a = manager->ShowWindow<WinA>(false);
    Finish(a);
    Frames(30);
    // P is listed by both windows, so it must run neither its show nor its hide hooks in the
    // change. Q is listed by B alone and hides exactly once.
    EXPECT_EQ(CountInJournal("P:OnShowBegin"), 0);
    EXPECT_EQ(CountInJournal("P:OnHideBegin"), 0);
    EXPECT_EQ(CountInJournal("Q:OnHideBegin"), 1);
    EXPECT_FALSE(Entity<PanelQ>().IsVisible());
    // The old window closed without animation, the new one still animated in.
    EXPECT_EQ(CountInJournal("A:OnShowEnd"), 1);
}

TEST_F(UIManagerTest, DispatchGoesByKindAndRefusesOtherEntities) {
    // Has to come before BootWindows, since Plain must be in the config when the manager creates
    // its entities.
    Add(EntityTemplate<Plain>("Plain"));
    BootWindows();
    // Plain derives directly from UIEntity, so neither the window nor the panel path accepts it.
    // The refusal is logged during the call, before any frame.
    AsyncTask<> show = Entity<Plain>().Show();
    EXPECT_TRUE(log.Contains("[Plain] Plain is neither UIWindow nor UIPanel!"));
    AsyncTask<> popup = Entity<PopupX>().Show();
    Finish(popup);
    EXPECT_EQ(Shown(), (std::vector<UIPanel*>{&Entity<PopupX>()}));
    AsyncTask<> window = Entity<WinA>().Show();
    Finish(window);
    EXPECT_EQ(manager->CurrentWindow().Value(), &Entity<WinA>());
}

TEST_F(UIManagerTest, ResolvingWaitsForALateEntityAndTimesOutForAMissingOne) {
    BootWindows();
    // Named: the coroutines run on after this statement and read the closures' captures.
    PanelQ* late = nullptr;
    auto resolveLate = [&]() -> AsyncTask<> { late = co_await UIM::ResolveUIEntityAsync<PanelQ>(); };
    AsyncTask<> waitLate = resolveLate();
    EXPECT_EQ(late, &Entity<PanelQ>()); // registered already: at once

    bool done = false;
    // A non-null marker that is not dereferenced. It lets the final check tell a null written by
    // the timed-out wait from a variable that was not written at all.
    Plain* missing = reinterpret_cast<Plain*>(1);
    auto resolveMissing = [&]() -> AsyncTask<> {
        missing = co_await manager->ResolveUIEntityAsync<Plain>();
        done = true;
    };
    AsyncTask<> waitMissing = resolveMissing();
    // Plain is not in the config, so the wait can only end by timing out. It must still be pending
    // after 29.5 seconds and be over by 30.5.
    Seconds(29.5);
    EXPECT_FALSE(done);
    Seconds(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(log.Contains("Awaiting for UI Entity (Plain) registration timed out!"));
}

TEST_F(UIManagerTest, UimWithoutAManagerReportsOnTheSynchronousCalls) {
    EXPECT_EQ(UIM::ResolveUIEntity<WinA>(), nullptr);
    UIM::SetFadeColor(Colors::White);
    // No manager was booted, so each of the two calls above adds one line, and the look-up returns
    // null instead of failing.
    EXPECT_EQ(log.CountContaining("[MUI]: Action failed. UI Manager is not initialized yet."), 2);
}

// --- Configuration errors

TEST_F(UIManagerTest, AManagerWithoutConfigReportsAndRemovesItself) {
    config.reset();
    SceneObject& root = ActiveScene().CreateObject("UIRoot");
    UIManager::Settings s;
    root.AddBehaviour<UIManager>(s);
    Frames(2);
    EXPECT_TRUE(log.Contains("<b>[UIManager]:</b> UIConfig should be stated!"));
    EXPECT_TRUE(log.Contains("<b>[UIManager]:</b> Self destructed."));
    // Only the behaviour is removed. The object it sat on lives on, with no drawing groups left
    // under it.
    EXPECT_EQ(root.GetBehaviour<UIManager>(), nullptr);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(Managers::Resolve<UIManager>(), nullptr);
}

TEST_F(UIManagerTest, TemplatesWithoutTheirBehaviourAreReportedAndSkipped) {
    // Has the canvas parts of an entity but no entity or transition behaviour, so it fails both as
    // a UI entity and as a transition.
    TemplateRegistry::Register("NotAnEntity", [](SceneObject& root) { AddUiRoot(root); });
    Add(*TemplateRegistry::Find("NotAnEntity"));
    Add(EntityTemplate<WinA>("A"));
    config->Transitions["Fancy"] = TemplateRegistry::Find("NotAnEntity");
    Boot();
    EXPECT_TRUE(log.Contains("[UIConfig]: NotAnEntity should contain attached UIWindow script."));
    EXPECT_TRUE(log.Contains("[UIConfig]: NotAnEntity should contain attached UITransition script."));
    // The manager was given this same config object, so the template it cleared is seen here. The
    // entry itself stays, which keeps the indices of later entries unchanged.
    EXPECT_EQ(config->UIEntities[0].Template, nullptr);
    ASSERT_EQ(config->Transitions.count("Fancy"), 1u); // the key stays, without a template
    EXPECT_EQ(config->Transitions["Fancy"], nullptr);
    // The bad entry comes first in the list, so this shows that entries after it are still
    // created.
    EXPECT_NE(manager->ResolveUIEntity<WinA>(), nullptr);
    // Nothing of the probes is left in the scene.
    EXPECT_EQ(manager->GroupObject("DefaultParent")->GetTransform().ChildCount(), 0u);
    for (SceneObject* r : ActiveScene().RootObjects()) {
        EXPECT_NE(r->Name(), "UIConfigProbe");
    }
}

// What game code can do to the entities behind the manager's back: move one out of its drawing
// group, or destroy one that is shown (the lists would keep it after its memory goes). The
// manager's check (which its changes run in the sanitizer tree) names each.
TEST_F(UIManagerTest, EntitiesChangedBehindTheManagersBackAreCaught) {
    // The deaths expected below come from assertions, so a build without them has nothing to
    // check.
    if (!WAYFARE_ASSERTS) {
        GTEST_SKIP() << "configured with WAYFARE_ASSERTS=OFF";
    }
    BootWindows();
    AsyncTask<> a = manager->ShowWindow<WinA>();
    Finish(a);
    AsyncTask<> s = manager->ShowPanel<PanelS>();
    Finish(s);
    // Must pass on the intact scene; otherwise a death below could not be put down to the mistake
    // made just before it.
    manager->CheckInvariants();
    auto moveTo = [this](UIEntity& entity, const char* group) {
        entity.Object().GetTransform().SetParent(&manager->GroupObject(group)->GetTransform(), false);
    };
    struct Case {
        // Shown in the trace of a failing case.
        const char* Mistake;
        std::function<void()> Make;
        // Matched as a regular expression against what the dying process prints, so a death for
        // some other reason fails the case.
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"moved to another kind's group", [&] { moveTo(Entity<PanelP>(), "PopUpPanels"); },
         "a registered entity sits in the one drawing group of its kind"},
        {"moved to DefaultParent", [&] { moveTo(Entity<PanelQ>(), "DefaultParent"); },
         "a registered entity sits in the one drawing group of its kind"},
        {"a shown panel destroyed", [&] { SceneObject::Destroy(Entity<PanelS>().Object()); },
         "a shown panel is not being destroyed"},
        {"the open window destroyed", [&] { SceneObject::Destroy(Entity<WinA>().Object()); },
         "the window stack holds no window that is being destroyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mistake);
        // The statement runs in a child process, so the moved or destroyed entity exists only
        // there and each case starts from the same intact scene. The check follows the mistake
        // with no frame between, while a destroyed object is still only marked as going.
        EXPECT_DEATH(
            {
                c.Make();
                manager->CheckInvariants();
            },
            c.Message);
    }
}

// The second may be created while the first still awaits its creation step (both at start-up):
// it is refused all the same, and the first stays registered.
class UIManagerSecondOfAType : public UIManagerTest, public ::testing::WithParamInterface<bool> {};

// With true, both entries are created in the start-up batch; with false, P2 comes in a later frame
// when P1 is already there.
TEST_P(UIManagerSecondOfAType, IsDestroyedAndTheFirstStaysRegistered) {
    const bool secondAtStartUp = GetParam();
    Add(EntityTemplate<PanelP>("P1"));
    Add(EntityTemplate<PanelP>("P2"), secondAtStartUp);
    Boot();
    EXPECT_TRUE(log.Contains(
        "Couldn't register ui entity PanelP -> Another instance of this entity is already registered."));
    // Both templates carry the same type, so only the object's name tells which of them was kept.
    EXPECT_EQ(Entity<PanelP>().Object().Name(), "P1");
    EXPECT_EQ(manager->GroupObject("WindowDependentPanels")->GetTransform().ChildCount(), 1u);
}

// Runs the test for false and true, and names the runs by when the second entity arrives.
INSTANTIATE_TEST_SUITE_P(UIManagerTest, UIManagerSecondOfAType, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "SecondAtStartUp" : "SecondLater";
                         });

TEST_F(UIManagerTest, ConfigFromJsonNamesTemplatesAndReportsBadEntries) {
    // Registered first because FromJson looks template names up in the registry. The cases below
    // rely on it too: "A" must resolve there so that the bad LoadAtStartUp is the only error.
    EntityTemplate<WinA>("A");
    std::vector<std::string> errors;
    // A null template and an absent LoadAtStartUp are both accepted without an error. "Cross"
    // names a window template, and that passes as well: loading checks that the name is
    // registered, not what kind of behaviour the template carries.
    auto good = UIConfig::FromJson(R"({"UIEntities":[{"Template":"A","LoadAtStartUp":true},{"Template":null}],
                                       "Transitions":{"Cross":"A"}})",
                                   "UIConfig.json", errors);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(good->UIEntities.size(), 2u);
    EXPECT_EQ(good->UIEntities[0].Template, TemplateRegistry::Find("A"));
    EXPECT_TRUE(good->UIEntities[0].LoadAtStartUp);
    EXPECT_EQ(good->UIEntities[1].Template, nullptr);
    EXPECT_EQ(good->Transitions.at("Cross"), TemplateRegistry::Find("A"));

    // Each text has one fault and must give exactly one message, with the path to the value where
    // the document could be parsed. In the nested case the text before the brackets is 27 bytes
    // long and already opens 3 levels. Another 61 brackets reach level 64, so the 62nd is the
    // first one too deep, and it sits at offset 27 + 61 = 88, counted from zero.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"UIEntities":[{"Template":"Nope"}]})",
         "UIConfig.json: UIEntities[0].Template: expected a registered template, found \"Nope\""},
        {R"({"UIEntities":[{"Template":"A","LoadAtStartUp":"yes"}]})",
         "UIConfig.json: UIEntities[0].LoadAtStartUp: expected a boolean, found \"yes\""},
        {R"({"UIEntities":{}})", "UIConfig.json: UIEntities: expected an array, found object"},
        {R"({"Transitions":{"Cross":3}})",
         "UIConfig.json: Transitions.Cross: expected a template name, found number"},
        {R"([1])", "UIConfig.json: (file): expected an object, found array"},
        // Text that is no JSON document is a fault of the file, as in every other config record.
        {R"({"UIEntities":[{"Template":"A","LoadAtStartUp":1e400}]})",
         "UIConfig.json: expected valid JSON, found number overflow parsing '1e400'"},
        {R"({"UIEntities":[{"Template":)" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
         "UIConfig.json: expected valid JSON, found arrays and objects nested deeper than 64 levels, at byte "
         "88"},
        {"{", "UIConfig.json: expected valid JSON, found parse error at line 1, column 2: syntax error while "
              "parsing object key - unexpected "
              "end of input; expected string literal"},
    };
    for (const Case& c : cases) {
        // Emptied for each case so that the count of one belongs to this text alone.
        errors.clear();
        UIConfig::FromJson(c.text, "UIConfig.json", errors);
        // Stops the test when the count is wrong, since the next line reads the first element.
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0], c.error);
    }
}

// --- Fade overlay

TEST_F(UIManagerTest, StartsCoveredAndAnInstantPartialFadeBlocksInput) {
    Boot(true);
    EXPECT_FLOAT_EQ(manager->FadeAlpha(), 1.0f);
    EXPECT_TRUE(manager->FadeBlocksInput());
    // The alpha of the given colour is ignored: 0.1 is passed in, but the overlay keeps its
    // current 1.0. Changing the colour therefore cannot uncover the screen.
    manager->SetFadeColor(Color(0.2f, 0.4f, 0.6f, 0.1f));
    const Image* image = manager->GroupObject("FadeImage")->GetBehaviour<Image>();
    EXPECT_EQ(image->Color, Color(0.2f, 0.4f, 0.6f, 1.0f));

    // A fade of zero length finishes inside the call, so the task is done before any frame.
    AsyncTask<> half = manager->FadeTo(0.5f, 0.0f);
    EXPECT_TRUE(half.IsDone());
    EXPECT_FLOAT_EQ(manager->FadeAlpha(), 0.5f);
    EXPECT_TRUE(manager->FadeBlocksInput());
    AsyncTask<> out = manager->FadeOut(0.5f);
    Seconds(0.25);
    EXPECT_TRUE(manager->FadeBlocksInput()); // until the fade to 0 has finished
    Finish(out);
    EXPECT_FLOAT_EQ(manager->FadeAlpha(), 0.0f);
    EXPECT_FALSE(manager->FadeBlocksInput());
}

TEST_F(UIManagerTest, AFadeStartedDuringAnotherTurnsBackFromWhereTheOverlayIs) {
    Boot(false);
    EXPECT_FALSE(manager->FadeBlocksInput());
    double start = Time::TimeSinceStart();
    AsyncTask<> in = manager->Fade(1.0f);
    // Input is blocked as soon as the fade is called, before a frame has raised the alpha.
    EXPECT_TRUE(manager->FadeBlocksInput());
    Seconds(0.5);
    float midway = manager->FadeAlpha();
    // The alpha moves by about 1/60, or 0.017, per frame over a one second fade, so 0.04 allows
    // for roughly two frames of drift.
    EXPECT_NEAR(midway, 0.5f, 0.04f);
    AsyncTask<> out = UIM::FadeOut(1.0f);
    Frames(1);
    EXPECT_LT(manager->FadeAlpha(), midway); // turned back at once, no jump
    // One frame of a one second fade changes the alpha by less than 0.02, so a drop of 0.05 or
    // more would mean the overlay had jumped.
    EXPECT_GT(manager->FadeAlpha(), midway - 0.05f);
    // The second fade takes over the overlay but does not cancel the first one's task, so whoever
    // awaits the first is still released on time.
    Finish(in);
    // The first fade still completes after its own second (and one frame).
    EXPECT_NEAR(Time::TimeSinceStart() - start, 1.0 + 1.0 / 60.0, 0.02);
    // The second fade began about half a second after the first, so it still has about half a
    // second to go here.
    EXPECT_FALSE(out.IsDone());
    EXPECT_GT(manager->FadeAlpha(), 0.0f);
    Finish(out);
    EXPECT_FLOAT_EQ(manager->FadeAlpha(), 0.0f);
    EXPECT_FALSE(manager->FadeBlocksInput());
}

// --- Transitions

// Closes and opens at once, then waits for the caller's task.
class InstantTransition : public UITransition {
public:
    // Counts runs, so a test can tell a played transition from the plain fallback.
    int Plays = 0;

protected:
    // The two journal words bracket the swap and the caller's task, so window hooks that run
    // during the change must fall between them.
    AsyncTask<> Transition(UIWindow*, UIWindow*, TaskFactory task) override {
        ++Plays;
        Journal().push_back("T:covered");
        CloseCurrentWindow.Execute();
        OpenNextWindow.Execute();
        // The factory is called only after both window commands, so the caller's work starts once
        // the swap has been ordered, and the transition does not uncover until that work is done.
        AsyncTask<> waited = task();
        co_await waited;
        Journal().push_back("T:uncovered");
    }
};

TEST_F(UIManagerTest, AWindowShownBehindATransitionSwapsWhileCovered) {
    TemplateRegistry::Register("Instant", [](SceneObject& root) {
        AddUiRoot(root);
        root.AddBehaviour<InstantTransition>();
    });
    // Entered before BootWindows so that the manager builds it at boot. This key is what callers
    // pass to play the transition; it need not equal the template's name.
    config->Transitions["Instant"] = TemplateRegistry::Find("Instant");
    BootWindows();
    auto* transition = dynamic_cast<InstantTransition*>(manager->AvailableTransitions().at("Instant"));
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->Object().GetTransform().Parent(),
              &manager->GroupObject("Transitions")->GetTransform());
    // The canvas is off while the transition is idle, is on as soon as the swap is called and goes
    // off again when it finishes.
    EXPECT_FALSE(transition->GetCanvas()->Enabled());

    AsyncTask<> a = manager->ShowWindow<WinA>();
    Finish(a);
    Journal().clear();
    bool loaded = false;
    AsyncTask<> swap = Entity<WinB>().ShowWithTransition("Instant", [&]() -> AsyncTask<> {
        // The delay keeps the task open over several frames, so `loaded` being true after the swap
        // shows that the transition waited for it.
        co_await Delay(0.2);
        loaded = true;
    });
    EXPECT_TRUE(transition->GetCanvas()->Enabled());
    Finish(swap);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(transition->GetCanvas()->Enabled());
    EXPECT_EQ(Journal().front(), "T:covered");
    EXPECT_EQ(Journal().back(), "T:uncovered");
    EXPECT_EQ(manager->CurrentWindow().Value(), &Entity<WinB>());
    EXPECT_FALSE(Entity<WinA>().IsVisible());
    // A stays on the stack in this path; B is pushed when it opens.
    EXPECT_EQ(manager->WindowsStack(), (std::vector<UIWindow*>{&Entity<WinA>(), &Entity<WinB>()}));

    AsyncTask<> missing = manager->ShowWindowWithTransition<WinA>("Nope");
    Finish(missing);
    EXPECT_TRUE(log.Contains("Transition with key=\"Nope\" not found in UIConfig!"));
    EXPECT_EQ(manager->CurrentWindow().Value(), &Entity<WinA>()); // the plain show as fallback
    AsyncTask<> over = manager->ShowTransition("Instant");
    Finish(over);
    // One play for the swap and one for ShowTransition; the call with the unknown key played
    // nothing.
    EXPECT_EQ(transition->Plays, 2);
}

} // namespace
} // namespace wf::test
