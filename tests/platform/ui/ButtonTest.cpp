/*
 * Plays pointer input to a button and checks the states it passes through, the clicks it reports
 * and the tint it shows. RecordingButton swaps the tinting for a list of state names, so a whole
 * gesture can be compared in order. A frame is run after a button is added, so that it has entered
 * its first state before input arrives.
 */
#include "platform/ui/Button.h"

#include "platform/input/InputTestSupport.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::PointerScene;

// Records every transition instead of tinting (a press-animated button does this).
class RecordingButton : public Button {
public:
    std::vector<std::string> Transitions;

protected:
    // The base version is not called, so these buttons never tint; the plain Button in the last
    // test covers that.
    void DoStateTransition(SelectionState state, bool instant) override {
        Transitions.push_back(std::string(SelectionStateName(state)) + (instant ? " at once" : ""));
    }
};

class ButtonTest : public testing::Test {
protected:
    ButtonTest() {
        SceneObject& o = scene.AddPanel("button", at);
        button = &o.AddBehaviour<RecordingButton>();
        button->OnClick.Subscribe([this] { ++clicks; }).Release();
        // This first frame makes the "Normal at once" entry that opens the transition list.
        scene.engine->RunFrame();
    }

    PointerScene scene;
    glm::vec2 at{400, 400};
    glm::vec2 away{900, 1500}; // the catcher
    RecordingButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, StatesFollowThePointer) {
    scene.Move(at);                     // hover
    scene.Down(at);                     // press (and select)
    scene.Move(at + glm::vec2(200, 0)); // leave while held
    scene.Move(at);                     // back
    scene.Up(at);                       // click: stays selected
    scene.Down(away);                   // pressing elsewhere deselects
    // Six moves give seven entries, the first coming from the fixture. Pressing also selects,
    // which is why leaving while held shows Selected, not Normal.
    EXPECT_EQ(button->Transitions, (std::vector<std::string>{"Normal at once", "Highlighted", "Pressed",
                                                             "Selected", "Pressed", "Selected", "Normal"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
}

TEST(ButtonStateTest, NotInteractableMeansDisabledAndNoClicks) {
    struct Case {
        const char* name;
        void (*off)(RecordingButton& b);
    };
    const Case cases[] = {
        {"own flag", [](RecordingButton& b) { b.SetInteractable(false); }},
        {"canvas group",
         [](RecordingButton& b) {
             // The group sits on the button's parent, so the button must look up the tree to find
             // it.
             b.Object().GetTransform().Parent()->Object().AddBehaviour<CanvasGroup>().Interactable = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerScene s;
        SceneObject& o = s.AddPanel("button", {400, 400});
        auto& b = o.AddBehaviour<RecordingButton>();
        int clicked = 0;
        b.OnClick.Subscribe([&clicked] { ++clicked; }).Release();
        s.engine->RunFrame();
        c.off(b);
        s.engine->RunFrame(); // a group change is seen on the next update
        EXPECT_EQ(b.CurrentState(), SelectionState::Disabled);
        EXPECT_EQ(b.Transitions.back(), "Disabled");
        s.Tap({400, 400});
        EXPECT_EQ(clicked, 0);
        // The tap must not bring the button out of Disabled either.
        EXPECT_EQ(b.CurrentState(), SelectionState::Disabled);
    }
}

TEST(ButtonTintTest, DefaultTransitionFadesTheTargetGraphic) {
    PointerScene s;
    SceneObject& o = s.AddPanel("button", {400, 400});
    auto& b = o.AddBehaviour<Button>();
    Graphic& face = *o.GetBehaviour<Graphic>();
    s.engine->RunFrame();
    EXPECT_EQ(face.Tint, b.Colors.NormalColor);
    s.Down({400, 400});
    EXPECT_NE(face.Tint, b.Colors.PressedColor); // fading, 0.1 s
    // The frames must add up to the whole fade: at 60 per second, seven last about 0.117 s. The
    // exact comparison then needs the fade to end on the target colour itself.
    s.engine->RunFrames(7);
    EXPECT_EQ(face.Tint, b.Colors.PressedColor);
}

} // namespace
} // namespace wf
