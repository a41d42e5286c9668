/*
 * Drives the small UI components directly, without the window manager: the button, the fade and
 * scale animations, the safe area rectangle and the map label. Each test builds its own objects in
 * the active scene, calls the component's events or methods by hand and runs frames where
 * something has to move. Checks with no frame between the call and the expectation are deliberate:
 * they require the effect to be immediate. Timed checks allow a small tolerance because time
 * advances in whole frames.
 */
#include "framework/ui/UIFixture.h"
#include "game/ui/ConstantLookAtCamera.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIAFade.h"
#include "game/ui/UIAScale.h"
#include "game/ui/UISafeArea.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/ui/Image.h"

#include <glm/gtc/quaternion.hpp>

namespace wf::test {
namespace {

// A headless backend whose safe area leaves out a notch at the top and a bar at the bottom.
class NotchedBackend : public HeadlessBackend {
public:
    // The order is x, y, width, height, with y counted from the bottom: 60 px are left out below
    // and 1920 - (60 + 1740) = 120 px at the top.
    glm::vec4 SafeArea() const override { return {0.0f, 60.0f, 1080.0f, 1740.0f}; }
};

class WidgetsTest : public UIFixture {
protected:
    // Each call makes a new canvas object, so two calls in one test give two separate roots.
    SceneObject& Canvas() {
        SceneObject& root = ActiveScene().CreateObject("Canvas");
        // The qualifier is needed because inside this class the plain name Canvas means the
        // method.
        root.AddBehaviour<wf::Canvas>();
        return root;
    }
    PIButton& MakeButton() {
        SceneObject& obj = Canvas().CreateChild("Button");
        RectTransform::Of(obj).Place({0.5f, 0.5f}, {300.0f, 120.0f});
        SceneObject& shadow = obj.CreateChild("Shadow");
        RectTransform::Of(shadow).Stretch();
        Image& shadowImage = shadow.AddBehaviour<Image>();
        SceneObject& face = obj.CreateChild("Face");
        RectTransform::Of(face).Stretch();
        Image& faceImage = face.AddBehaviour<Image>();
        PIButton& b = obj.AddBehaviour<PIButton>();
        b.MainPartPI = &faceImage;
        b.ShadowPartPI = &shadowImage;
        // The parts are assigned only after the behaviour was added, so the view is refreshed by
        // hand to give them their colours and roundness.
        b.UpdateView();
        return b;
    }
    static glm::vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
    float ScaleOf(PIButton& b) { return b.Object().GetTransform().LocalScale().x; }
};

TEST_F(WidgetsTest, APressScalesTheButtonDownAndAReleaseBackUp) {
    PIButton& b = MakeButton();
    PointerEventData pointer;
    // The pointer has to be over the button before the press; that is why the release below ends
    // in Highlighted and not in Normal.
    b.OnPointerEnter(pointer);
    b.OnPointerDown(pointer);
    EXPECT_EQ(b.LatestState(), SelectionState::Pressed);
    Seconds(0.15);
    EXPECT_NEAR(ScaleOf(b), 0.95f, 0.006f);
    b.OnPointerUp(pointer);
    EXPECT_EQ(b.LatestState(), SelectionState::Highlighted);
    Seconds(0.15);
    EXPECT_NEAR(ScaleOf(b), 1.0f, 0.006f);

    // A quick tap turns back from wherever the scale-down had got to.
    b.OnPointerDown(pointer);
    // Three frames are about 0.05 s, which leaves the scale between 1 and 0.95 with the animation
    // still running.
    Frames(3);
    float reached = ScaleOf(b);
    EXPECT_LT(reached, 0.99f);
    EXPECT_GT(reached, 0.96f);
    b.OnPointerUp(pointer);
    Frames(1);
    // One frame after the release the scale may only have grown. An animation that first jumped to
    // the fully pressed 0.95 would fall below the reached value.
    EXPECT_GE(ScaleOf(b), reached);
    Seconds(0.15);
    EXPECT_NEAR(ScaleOf(b), 1.0f, 0.006f);

    // Leaving the button while held releases it too; switching it off restores its scale.
    b.OnPointerDown(pointer);
    Frames(3);
    b.OnPointerExit(pointer);
    EXPECT_EQ(b.LatestState(), SelectionState::Normal);
    b.OnPointerEnter(pointer);
    b.OnPointerDown(pointer);
    Frames(3);
    // No frame runs before the check, so the scale has to be restored by the switching off itself,
    // not by an animation.
    b.Object().SetActive(false);
    EXPECT_FLOAT_EQ(ScaleOf(b), 1.0f);
}

TEST_F(WidgetsTest, FaceAndShadowShadeByInteractabilityAndShadowType) {
    PIButton& b = MakeButton();
    EXPECT_EQ(b.MainPartPI->Color, Rgb(164, 225, 0));
    EXPECT_EQ(b.ShadowPartPI->Color, Rgb(113, 184, 1));
    EXPECT_FLOAT_EQ(b.MainPartPI->Roundness, 75.0f);
    // The face's bottom edge is raised by 18 units, which leaves a strip of the shadow showing
    // beneath it.
    EXPECT_FLOAT_EQ(RectTransform::Of(b.MainPartPI->Object()).OffsetMin().y, 18.0f);

    b.SetInteractable(false); // the toolkit reports the Disabled state: the button greys
    EXPECT_EQ(b.LatestState(), SelectionState::Disabled);
    EXPECT_EQ(b.MainPartPI->Color, Rgb(165, 165, 165));
    EXPECT_EQ(b.ShadowPartPI->Color, Rgb(138, 138, 138));
    b.SetInteractable(true);

    b.SetShadowType(TypeOfShadow::Darkening);
    // With Darkening the shadow is worked out from the button's colour: white becomes 0.8 in each
    // channel, a fifth darker.
    b.SetButtonColor(glm::vec4(1.0f));
    glm::vec4 shadow = b.ShadowPartPI->Color;
    EXPECT_NEAR(shadow.r, 0.8f, 1e-5f);
    EXPECT_NEAR(shadow.g, 0.8f, 1e-5f);
    EXPECT_NEAR(shadow.b, 0.8f, 1e-5f);
    // A hue keeps its hue and saturation; only its brightness drops.
    glm::vec4 darker = PIButton::DarkenedColor(Rgb(255, 128, 0), 50);
    // Halving the brightness halves each channel: 255 gives 0.5, 128 gives 0.502 / 2 = 0.251, and
    // 0 stays 0.
    EXPECT_NEAR(darker.r, 0.5f, 1e-3f);
    EXPECT_NEAR(darker.g, 0.251f, 2e-3f);
    EXPECT_NEAR(darker.b, 0.0f, 1e-5f);

    // Setting the value it has does not redraw.
    b.MainPartPI->Color = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    b.SetButtonColor(glm::vec4(1.0f));
    EXPECT_EQ(b.MainPartPI->Color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // A value that does change redraws colours as well as roundness, so the blue painted on by
    // hand gives way to the stored white.
    b.SetButtonRoundness(30.0f);
    EXPECT_EQ(b.MainPartPI->Color, glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(b.ShadowPartPI->Roundness, 30.0f);

    // The type stays set even though the call throws, which is why UpdateColors throws on the next
    // line too.
    EXPECT_THROW(b.SetShadowType(static_cast<TypeOfShadow>(7)), std::out_of_range);
    EXPECT_THROW(b.UpdateColors(), std::out_of_range);
}

TEST_F(WidgetsTest, AButtonWithoutPartsStillAnimates) {
    SceneObject& obj = Canvas().CreateChild("Bare");
    RectTransform::Of(obj);
    // Both part pointers are left unset here; the press animation scales the button's own
    // transform and must not depend on them.
    PIButton& b = obj.AddBehaviour<PIButton>();
    PointerEventData pointer;
    b.OnPointerEnter(pointer);
    b.OnPointerDown(pointer);
    Seconds(0.15);
    EXPECT_NEAR(obj.GetTransform().LocalScale().x, 0.95f, 0.006f);
}

TEST_F(WidgetsTest, FadeRunsOnRealTimeAndScaleEasesBetweenItsEnds) {
    SceneObject& obj = Canvas().CreateChild("Animated");
    RectTransform& rect = RectTransform::Of(obj);
    CanvasGroup& group = obj.AddBehaviour<CanvasGroup>();
    group.Alpha = 0.7f;
    UIAFade& fade = obj.AddBehaviour<UIAFade>(UIAFade::Settings{&group, 0.0f, 1.0f, 0.5f});
    UIAScale& scale = obj.AddBehaviour<UIAScale>(UIAScale::Settings{&rect, 0.5f, 1.0f, 0.5f, std::nullopt});
    // OnCreation records the current look, here alpha 0.7, as the default to return to. It has to
    // run before BeforeStart overwrites the alpha.
    AsyncTask<> prepared = fade.OnCreation();
    AsyncTask<> preparedScale = scale.OnCreation();
    EXPECT_FLOAT_EQ(fade.DefaultAlpha(), 0.7f);

    Time::SetTimeScale(0.0f);
    // BeforeStart puts both on their start values at once, before Play and without a frame, so the
    // element never shows its final look first.
    fade.BeforeStart();
    scale.BeforeStart();
    EXPECT_FLOAT_EQ(group.Alpha, 0.0f);
    EXPECT_FLOAT_EQ(obj.GetTransform().LocalScale().x, 0.5f);
    AsyncTask<> fading = fade.Play({});
    AsyncTask<> scaling = scale.Play({});
    // Half of the 0.5 s run: alpha is at 0.5 and scale at 0.5 + 0.5 * 0.5 = 0.75.
    Seconds(0.25);
    EXPECT_NEAR(group.Alpha, 0.5f, 0.04f); // full speed while the game is paused
    // Eased: the middle of the run is at the middle of the range, the start is slow.
    EXPECT_NEAR(obj.GetTransform().LocalScale().x, 0.75f, 0.03f);
    Finish(fading);
    Finish(scaling);
    Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(group.Alpha, 1.0f);
    EXPECT_FLOAT_EQ(obj.GetTransform().LocalScale().x, 1.0f);
    // The reset goes back to the recorded 0.7, not to the 1.0 where the fade ended.
    fade.ResetDefaultState();
    scale.ResetDefaultState();
    EXPECT_FLOAT_EQ(group.Alpha, 0.7f);
    EXPECT_FLOAT_EQ(obj.GetTransform().LocalScale().x, 1.0f);

    CancellationTokenSource cancel;
    // The alpha is 0.7 at this point, so the final check below 0.2 also shows that Play starts
    // again from 0. Cancelling ends the task as faulted and leaves the alpha where it was, neither
    // finished nor reset.
    AsyncTask<> cut = fade.Play(cancel.Token());
    Frames(2);
    cancel.Cancel();
    Frames(2);
    ASSERT_TRUE(cut.IsDone());
    EXPECT_TRUE(cut.IsFaulted());
    EXPECT_LT(group.Alpha, 0.2f);
}

TEST_F(WidgetsTest, TheSafeAreaSetsTheAnchorsOfItsRectangle) {
    // The old engine is destroyed first because the assignment alone would build the new one while
    // the old still lived. Scene objects must be created after this point.
    engine.reset();
    engine = std::make_unique<Engine>(std::make_unique<NotchedBackend>());
    SceneObject& obj = Canvas().CreateChild("Safe");
    RectTransform& rect = RectTransform::Of(obj);
    rect.Stretch();
    UISafeArea& safe = obj.AddBehaviour<UISafeArea>();
    EXPECT_EQ(safe.AppliedSafeArea(), glm::vec4(0.0f, 60.0f, 1080.0f, 1740.0f));
    EXPECT_NEAR(rect.AnchorMin().y, 60.0f / 1920.0f, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().y, 1800.0f / 1920.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rect.AnchorMax().x, 1.0f);

    // On the 1080 x 1920 screen this gives 108 / 1080 = 0.1, (108 + 864) / 1080 = 0.9 and 960 /
    // 1920 = 0.5.
    safe.ApplySafeArea({108.0f, 0.0f, 864.0f, 960.0f});
    EXPECT_NEAR(rect.AnchorMin().x, 0.1f, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().x, 0.9f, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().y, 0.5f, 1e-6f);

    // An object made straight in the scene has no RectTransform. The component logs that, and by
    // the next frame the whole object is gone from the scene, so bare must not be used after it.
    SceneObject& bare = ActiveScene().CreateObject("NoRect");
    bare.AddBehaviour<UISafeArea>();
    EXPECT_TRUE(log.Contains("Couldn't apply the safe area: no RectTransform found on NoRect."));
    Frames(1);
    for (SceneObject* r : ActiveScene().RootObjects()) {
        EXPECT_NE(r->Name(), "NoRect");
    }
}

TEST_F(WidgetsTest, MapLabelsTurnLikeTheCamera) {
    SceneObject& cam = ActiveScene().CreateObject("MapCamera");
    cam.AddBehaviour<CameraBehaviour>();
    glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    cam.GetTransform().SetRotation(tilt);
    SceneObject& label = ActiveScene().CreateObject("Label");
    label.AddBehaviour<ConstantLookAtCamera>();
    Frames(1);
    glm::quat got = label.GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(got, tilt)), 1.0f, 1e-5f);
    // A switched-off label keeps its last rotation. Had it followed the camera back to no
    // rotation, the dot product would be cos(15°), about 0.966, well outside the tolerance.
    label.SetActive(false);
    cam.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(std::abs(glm::dot(label.GetTransform().Rotation(), tilt)), 1.0f, 1e-5f);
}

} // namespace
} // namespace wf::test
