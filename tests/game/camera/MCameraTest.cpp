#include "game/camera/MCamera.h"

#include "framework/core/Triggerable.h"
#include "game/config/ConfigAssets.h"
#include "game/config/Curves.h"
#include "game/config/MConfig.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputCatcher.h"
#include "platform/loop/Time.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/PointerEvents.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace wf::test {
namespace {

// Absolute tolerance, in world units for positions. Floats near 10 are spaced about 1e-6 apart, so
// rounding stays well below it.
constexpr float Eps = 1e-4f;
// The headless screen is 1080 x 1920.
constexpr float Aspect = 1080.0f / 1920.0f;

// x and y within Eps of each other (z is checked where it matters).
::testing::AssertionResult Near2(glm::vec2 a, glm::vec2 b) {
    // A NaN coordinate makes the comparison false, so it is reported as a failure.
    if (std::abs(a.x - b.x) <= Eps && std::abs(a.y - b.y) <= Eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// Stands in for the upgrade popup: it counts the requests to hide and returns whatever layout the
// test has stored in Shape.
class FakePopup : public ICityUpgradePopup {
public:
    int Hides = 0;
    UpgradePopupLayout Shape;
    void HideWithAnimation() override { ++Hides; }
    UpgradePopupLayout Layout() const override { return Shape; }
};

class MCameraTest : public EngineTest {
protected:
    MCameraTest() {
        auto set = std::make_unique<ConfigSet>();
        set->Dev = std::make_unique<DevConfig>();
        set->Core = std::make_unique<CoreConfig>();
        set->Camera = std::make_unique<CameraConfig>();
        set->Visual = std::make_unique<VisualConfig>();
        set->Visual->BackgroundColor.SetValue(Color{0.1f, 0.2f, 0.3f, 1.0f});
        set->Urls = std::make_unique<UrlsConfig>();
        set->Curves = std::make_unique<CurvesConfig>();
        set->Curves->CurvePresets[CurveType::EaseInOut] = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        // The set is moved away here, so the records are read back through Loaded() below. Curves
        // is reset after every change of the installed set, here and in the destructor.
        ConfigAssets::Install(std::move(set));
        Curves::Reset();

        auto& configObject = Make("Config");
        // Inactive while the records are set, so that MConfig has them by the time its object
        // becomes active.
        configObject.SetActive(false);
        configObject.AddBehaviour<MConfig>().SetRecords(*ConfigAssets::Loaded());
        configObject.SetActive(true);

        Make("EventSystem").AddBehaviour<EventSystem>();
        auto& catcherObject = Make("InputCatcher");
        catcherObject.AddBehaviour<InputCatcher>();
        catcher = &catcherObject.AddBehaviour<Triggerable>();

        auto& cameraObject = Make("MainCamera");
        camera = &cameraObject.AddBehaviour<CameraBehaviour>();
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        // The size is half the height of the view: 5 shows 10 units vertically and 10 x 0.5625 =
        // 5.625 horizontally.
        camera->Camera().SetOrthographicSize(5.0f);

        settings.MainCamera = camera;
        settings.InputCatcher = catcher;
        // The smallest size is more than a zoom limit: panning is scaled by the current size
        // divided by it.
        settings.MinMaxSize = {2.0f, 20.0f};
        settings.CameraBoundsRect = {{-10.0f, -10.0f}, {10.0f, 10.0f}};
    }
    // The installed configuration is global and would otherwise outlive this fixture and reach the
    // next test.
    ~MCameraTest() override {
        ConfigAssets::Clear();
        Curves::Reset();
    }

    // Creates the manager from the current settings, so a test must edit them before this call or
    // call Configure again. The object is switched on only after Configure, and one frame runs so
    // that tests meet a manager already at work.
    MCamera& StartCamera() {
        auto& obj = Make("Camera Manager");
        obj.SetActive(false);
        auto& m = obj.AddBehaviour<MCamera>();
        m.Configure(settings);
        obj.SetActive(true);
        Frames(1);
        return m;
    }

    OrthographicCamera& Cam() { return camera->Camera(); }
    glm::vec3 Position() { return camera->GetTransform().Position(); }
    // Writes to the camera directly, past the manager's clamping, so a test can start from any
    // position and size. The depth stays at -10.
    void Place(glm::vec2 p, float size) {
        Cam().SetOrthographicSize(size);
        camera->GetTransform().SetPosition({p.x, p.y, -10.0f});
    }
    // Only queues the event; a test must run a frame before looking for its effect.
    void Push(PlatformEventType type, int pointer, glm::vec2 position, float wheel = 0.0f) {
        PushPointer(*backend, type, pointer, position, wheel);
    }

    Triggerable* catcher = nullptr;
    CameraBehaviour* camera = nullptr;
    MCameraSettings settings;
};

TEST_F(MCameraTest, RegistersAndTakesTheBackgroundColourOnce) {
    MCamera& m = StartCamera();
    EXPECT_EQ(Managers::Resolve<MCamera>(), &m);
    EXPECT_EQ(Cam().BackgroundColor, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MCameraTest, WithoutAMainCameraItReportsAndNeverRegisters) {
    settings.MainCamera = nullptr;
    StartCamera();
    // Further frames show that the manager stays unregistered later on, and keeps running without
    // a camera.
    Frames(5);
    EXPECT_EQ(Managers::Resolve<MCamera>(), nullptr);
    EXPECT_TRUE(log.Contains("[CameraManager]: Main camera is not assigned"));
    // A plain line: the manager's own prefix would hide the tag designers search for.
    EXPECT_FALSE(log.Contains("<b>[MCamera]:</b> [CameraManager]"));
}

TEST_F(MCameraTest, ConfigureRefusesImpossibleSizesAndBounds) {
    auto& m = Make("M").AddBehaviour<MCamera>();
    MCameraSettings s = settings;
    s.MinMaxSize = {0.0f, 5.0f};
    EXPECT_THROW(m.Configure(s), std::invalid_argument);
    s.MinMaxSize = {6.0f, 5.0f};
    EXPECT_THROW(m.Configure(s), std::invalid_argument);
    // Restores the valid sizes, so that only the bounds, whose left edge lies right of the right
    // edge, can cause the next exception.
    s = settings;
    s.CameraBoundsRect = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    EXPECT_THROW(m.Configure(s), std::invalid_argument);
}

TEST_F(MCameraTest, ClampKeepsTheViewInsideTheBounds) {
    MCamera& m = StartCamera();
    struct Case {
        float Size;
        glm::vec3 In;
        glm::vec3 Out;
    };
    const float hw5 = 5.0f * Aspect; // 2.8125
    // The centre may come no nearer to a bound than half the view: at size 5 that leaves x within
    // 7.1875 and y within 5 of the origin. When the view is larger than the bounds both limits
    // cannot hold; at size 12 the top one gives 10 - 12 = -2, which puts the lower edge at -14.
    const std::vector<Case> cases = {
        {5.0f, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -10.0f}},                 // inside: untouched
        {5.0f, {9.0f, 0.0f, -10.0f}, {10.0f - hw5, 0.0f, -10.0f}},          // past the right edge
        {5.0f, {-9.0f, -7.0f, -3.0f}, {-10.0f + hw5, -5.0f, -3.0f}},        // left and bottom; z kept
        {5.0f, {0.0f, 8.0f, -10.0f}, {0.0f, 5.0f, -10.0f}},                 // past the top
        {5.0f, {10.0f - hw5, -5.0f, -10.0f}, {10.0f - hw5, -5.0f, -10.0f}}, // exactly on the edges
        // Taller than the bounds: the top edge wins, the bottom is crossed.
        {12.0f, {0.0f, 0.0f, -10.0f}, {0.0f, -2.0f, -10.0f}},
        // Larger in both axes: right and top win.
        {20.0f, {0.0f, 0.0f, -10.0f}, {10.0f - 20.0f * Aspect, -10.0f, -10.0f}},
    };
    for (const Case& c : cases) {
        // The clamp uses the camera's live size, so the size has to be set before the call.
        Cam().SetOrthographicSize(c.Size);
        glm::vec3 out = m.ClampPositionInBounds(c.In);
        EXPECT_NEAR(out.x, c.Out.x, Eps) << c.Size << " " << c.In.x << "," << c.In.y;
        EXPECT_NEAR(out.y, c.Out.y, Eps) << c.Size << " " << c.In.x << "," << c.In.y;
        EXPECT_EQ(out.z, c.Out.z);
    }
}

TEST_F(MCameraTest, CullingRectangleFollowsTheCameraEveryFrame) {
    struct Case {
        float WidthExtension, HeightExtension, Size;
        glm::vec2 Position;
    };
    const std::vector<Case> cases = {
        {0.3f, 0.1f, 5.0f, {2.0f, 3.0f}}, // the defaults: 1.3 x half width, 1.1 x half height
        {0.0f, 0.0f, 4.0f, {-1.0f, 0.5f}},
        {1.0f, 0.5f, 8.0f, {0.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        settings.CullingBoundsWidthExtension = c.WidthExtension;
        settings.CullingBoundsHeightExtension = c.HeightExtension;
        MCamera& m = StartCamera();
        // The manager has already run a frame with the camera elsewhere, so the rectangle must be
        // worked out again. In the first case its half extents are 5 x 0.5625 x 1.3 = 3.65625 and
        // 5 x 1.1 = 5.5, giving a lower corner of (-1.65625, -2.5).
        Place(c.Position, c.Size);
        Frames(1);
        float hw = c.Size * Aspect * (1.0f + c.WidthExtension);
        float hh = c.Size * (1.0f + c.HeightExtension);
        EXPECT_TRUE(Near2(m.CamMinCullingBound(), c.Position - glm::vec2(hw, hh)));
        EXPECT_TRUE(Near2(m.CamMaxCullingBound(), c.Position + glm::vec2(hw, hh)));
        if (c.WidthExtension == 0.0f && c.HeightExtension == 0.0f) {
            EXPECT_TRUE(Near2(m.CamMinCullingBound(), Cam().VisibleRect().Min));
            EXPECT_TRUE(Near2(m.CamMaxCullingBound(), Cam().VisibleRect().Max));
        }
        // Edges belong to the rectangle.
        EXPECT_TRUE(m.CullingBounds().Contains(m.CamMaxCullingBound()));
        // Each case has a manager of its own, since the extensions are passed in by Configure. The
        // old one is removed and given a frame before the next case starts.
        SceneObject::Destroy(m.Object());
        Frames(1);
    }
}

TEST_F(MCameraTest, PinchZoomsByTheFingerRatioWithinTheLimits) {
    settings.ZoomSpeed = 4.0f;
    settings.MinMaxSize = {2.0f, 8.0f};
    settings.CameraBoundsRect = {{-100.0f, -100.0f}, {100.0f, 100.0f}};
    StartCamera();
    struct Case {
        float From, To, Size;
    };
    // The size changes by (1 - ratio) x ZoomSpeed. From 5, a ratio of 1.5 gives 5 - 0.5 x 4 = 3
    // and one of 2/3 gives 5 + 4/3. Ratios of 10 and 0.1 would give -31 and 8.6, which the limits
    // turn into 2 and 8.
    const std::vector<Case> cases = {
        {280.0f, 420.0f, 3.0f},               // apart (ratio 1.5): zoom in
        {420.0f, 280.0f, 5.0f + 4.0f / 3.0f}, // together: zoom out
        {100.0f, 1000.0f, 2.0f},              // held at the smallest size
        {1000.0f, 100.0f, 8.0f},              // held at the largest
    };
    const glm::vec2 centre{540.0f, 960.0f};
    for (const Case& c : cases) {
        Cam().SetOrthographicSize(5.0f);
        Push(PlatformEventType::PointerDown, 100, centre - glm::vec2(c.From / 2.0f, 0.0f));
        Push(PlatformEventType::PointerDown, 101, centre + glm::vec2(c.From / 2.0f, 0.0f));
        Frames(1);
        // The first frame with two fingers only records their distance.
        EXPECT_FLOAT_EQ(Cam().OrthographicSize(), 5.0f) << c.From << "->" << c.To;
        // Only the second finger moves. From 280 to 420 the fingers stand at x 400 and 820, which
        // is 420 apart.
        Push(PlatformEventType::PointerMove, 101, centre + glm::vec2(c.To - c.From / 2.0f, 0.0f));
        Frames(1);
        EXPECT_NEAR(Cam().OrthographicSize(), c.Size, Eps) << c.From << "->" << c.To;
        Frames(1); // fingers still: ratio 1, no change
        EXPECT_NEAR(Cam().OrthographicSize(), c.Size, Eps) << c.From << "->" << c.To;
        // Both fingers are lifted so that the next case records its starting distance afresh.
        Push(PlatformEventType::PointerUp, 100, {});
        Push(PlatformEventType::PointerUp, 101, {});
        Frames(1);
    }
}

TEST_F(MCameraTest, APinchAfterLiftingAFingerStartsWithoutAJump) {
    settings.ZoomSpeed = 4.0f;
    settings.CameraBoundsRect = {{-100.0f, -100.0f}, {100.0f, 100.0f}};
    StartCamera();
    Push(PlatformEventType::PointerDown, 100, {400.0f, 960.0f});
    Push(PlatformEventType::PointerDown, 101, {500.0f, 960.0f});
    Frames(1);
    // Lifting a finger must discard the recorded distance. If the old 100 pixels were kept, the
    // 600 after the return would read as a ratio of 6 and throw the size down to its limit of 2.
    Push(PlatformEventType::PointerUp, 101, {});
    Frames(1);
    // The second finger comes back far away: only recorded, not a tenfold pinch.
    Push(PlatformEventType::PointerDown, 101, {1000.0f, 960.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(Cam().OrthographicSize(), 5.0f);
}

TEST_F(MCameraTest, ZoomingOutNearABoundPushesTheCameraInwards) {
    settings.ZoomSpeed = 4.0f;
    MCamera& m = StartCamera();
    Place({10.0f - 5.0f * Aspect, 0.0f}, 5.0f); // against the right bound
    m.HandleZoomGesture(0.25f);                 // size 5 + 0.75 x 4 = 8
    EXPECT_FLOAT_EQ(Cam().OrthographicSize(), 8.0f);
    // At size 8 half the width is 4.5, so the camera has to move from x = 7.1875 to 5.5 to keep
    // the view inside.
    EXPECT_NEAR(Position().x, 10.0f - 8.0f * Aspect, Eps);
}

TEST_F(MCameraTest, MouseWheelZoomsLikeAPinch) {
    settings.ZoomSpeed = 4.0f;
    settings.ScrollZoomStep = 0.1f;
    StartCamera();
    // One wheel step acts like a pinch ratio of 1 + ScrollZoomStep: 0.1 x 4 takes 0.4 off the
    // size. The two steps back below add 0.8 to the 4.6 reached here, not to the original 5.
    Push(PlatformEventType::Wheel, 0, {540.0f, 960.0f}, 1.0f);
    Frames(1);
    EXPECT_NEAR(Cam().OrthographicSize(), 5.0f - 0.4f, Eps); // wheel up zooms in
    Push(PlatformEventType::Wheel, 0, {540.0f, 960.0f}, -2.0f);
    Frames(1);
    EXPECT_NEAR(Cam().OrthographicSize(), 4.6f + 0.8f, Eps);
}

TEST_F(MCameraTest, PanCoversTheSameShareOfTheViewAtEverySize) {
    settings.CameraBoundsRect = {{-100.0f, -100.0f}, {100.0f, 100.0f}};
    MCamera& m = StartCamera();
    struct Case {
        float PanSpeed, Size;
        glm::vec2 Delta; // pixels
        glm::vec2 Moved; // world units
    };
    // A tenth of the screen each way; the smallest size is 2.
    const glm::vec2 tenth{108.0f, 192.0f};
    // The distance is the dragged share of the screen x PanSpeed x size / smallest size, with x
    // also multiplied by the aspect so that a pixel is worth the same both ways. At size 4 a tenth
    // of the screen gives 0.1 x 2 = 0.2 vertically and 0.1125 horizontally.
    const std::vector<Case> cases = {
        {1.0f, 2.0f, tenth, {0.1f * Aspect, 0.1f}},
        {1.0f, 4.0f, tenth, {0.2f * Aspect, 0.2f}}, // twice the view, twice the distance
        {3.0f, 2.0f, -tenth, {-0.3f * Aspect, -0.3f}},
        {-1.0f, 4.0f, tenth, {-0.2f * Aspect, -0.2f}}, // negative: against the camera's way
    };
    for (const Case& c : cases) {
        MCameraSettings s = settings;
        s.PanSpeed = c.PanSpeed;
        // Configuring the running manager again is enough to change its speed.
        m.Configure(s);
        Place({0.0f, 0.0f}, c.Size);
        PointerEventData e;
        e.Delta = c.Delta;
        m.HandlePanGesture(e);
        EXPECT_NEAR(Position().x, c.Moved.x, Eps) << c.PanSpeed << " size " << c.Size;
        EXPECT_NEAR(Position().y, c.Moved.y, Eps) << c.PanSpeed << " size " << c.Size;
    }
}

TEST_F(MCameraTest, PanSpeedOfMinusTwiceTheSmallestSizeKeepsTheMapUnderTheFinger) {
    // A drag over the full screen height must move the camera by the height of the view, 2 x size.
    // As the speed is multiplied by size / smallest size, minus twice the smallest size gives
    // exactly -2 x size; the sign moves the camera against the finger.
    settings.PanSpeed = -2.0f * settings.MinMaxSize.x;
    settings.CameraBoundsRect = {{-100.0f, -100.0f}, {100.0f, 100.0f}};
    MCamera& m = StartCamera();
    for (float size : {2.0f, 5.0f, 11.0f}) {
        Place({1.0f, -2.0f}, size);
        glm::vec2 from{300.0f, 700.0f}, to{420.0f, 520.0f};
        // Remembers the map point under the finger before the drag; after it, the same point must
        // be found at the finger's new place.
        glm::vec3 grabbed = Cam().ScreenToWorldPoint({from, 10.0f});
        PointerEventData e;
        e.Delta = to - from;
        m.HandlePanGesture(e);
        glm::vec3 underFinger = Cam().ScreenToWorldPoint({to, 10.0f});
        EXPECT_TRUE(Near2(glm::vec2(underFinger), glm::vec2(grabbed))) << size;
    }
}

TEST_F(MCameraTest, PanningPastTheRightBoundLeavesTheCameraThere) {
    MCamera& m = StartCamera();
    // Already at the limit for this size, x = 7.1875, so there is no room left to the right.
    Place({10.0f - 5.0f * Aspect, 0.0f}, 5.0f);
    PointerEventData e;
    e.Delta = {300.0f, 0.0f};
    m.HandlePanGesture(e);
    EXPECT_NEAR(Position().x, 10.0f - 5.0f * Aspect, Eps);
}

TEST_F(MCameraTest, DragsOnEmptyMapPanOnceEvenAfterTheManagerWasSwitchedOffAndOn) {
    settings.CameraBoundsRect = {{-100.0f, -100.0f}, {100.0f, 100.0f}};
    MCamera& m = StartCamera();
    // A drag handler left behind by switching off would join the one added by switching on, and
    // the map would move twice as far.
    m.Object().SetActive(false);
    Frames(1);
    m.Object().SetActive(true);
    Frames(1);
    ASSERT_EQ(Managers::Resolve<MCamera>(), &m);

    glm::vec2 dragged{0.0f};
    // Adds up the movement actually delivered as drags, so the expected distance does not depend
    // on how much of the gesture the event system uses up before a drag begins.
    catcher->SetTrigger(PointerEventType::Drag, [&](const PointerEventData& e) { dragged += e.Delta; });
    Push(PlatformEventType::PointerDown, 0, {540.0f, 960.0f});
    Push(PlatformEventType::PointerMove, 0, {600.0f, 960.0f});
    Push(PlatformEventType::PointerMove, 0, {700.0f, 1100.0f});
    Push(PlatformEventType::PointerUp, 0, {700.0f, 1100.0f});
    Frames(1);
    ASSERT_GT(glm::length(dragged), 0.0f);
    float speed = settings.PanSpeed * 5.0f / settings.MinMaxSize.x;
    EXPECT_NEAR(Position().x, dragged.x / 1080.0f * Aspect * speed, Eps);
    EXPECT_NEAR(Position().y, dragged.y / 1920.0f * speed, Eps);
}

TEST_F(MCameraTest, TapsPansAndZoomsCloseTheUpgradePopupUntilItIsReleased) {
    MCamera& m = StartCamera();
    FakePopup popup;
    // The popup can be found for as long as this handle is held. Disposing of it below withdraws
    // the popup, and the tap after that must cope with having none.
    Subscription handle = Managers::Provide<ICityUpgradePopup>(popup);
    Push(PlatformEventType::PointerDown, 0, {540.0f, 960.0f});
    Push(PlatformEventType::PointerUp, 0, {540.0f, 960.0f});
    Frames(1);
    EXPECT_EQ(popup.Hides, 1); // the tap
    // Even a pan without movement asks the popup to hide, and so does a small zoom: with the tap
    // before them that makes three requests.
    m.HandlePanGesture(PointerEventData{});
    m.HandleZoomGesture(1.1f);
    EXPECT_EQ(popup.Hides, 3);
    handle.Dispose();
    m.HandleTapGesture();
    EXPECT_EQ(popup.Hides, 3);
}

TEST_F(MCameraTest, PublishesTheSizeAsScaleUpToFourteen) {
    StartCamera();
    RecordingRenderDevice device;
    Renderer renderer(device);
    for (float size : {3.5f, 14.0f, 19.0f}) {
        Cam().SetOrthographicSize(size);
        Frames(1);
        float expected = std::min(size, 14.0f);
        // Checked in two places: here as the manager's frame leaves it, and below as the render
        // device receives it when drawing begins. The fallback of -1 matches none of the expected
        // sizes, so a missing value fails.
        EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("_Scale", -1.0f), expected);
        renderer.BeginFrame(Cam());
        renderer.EndFrame();
        EXPECT_FLOAT_EQ(device.GlobalFloat("_Scale", -1.0f), expected);
    }
}

// Starts the manager in the constructor, so changing the settings in a test body has no effect
// unless Configure is called again.
class SmoothMoveTest : public MCameraTest {
protected:
    SmoothMoveTest() {
        m = &StartCamera();
        // Position and frame are stored at the moment of the signal, because the tests look only
        // many frames later.
        ended = m->OnMoveEnded.Subscribe([this] {
            ++endings;
            endedAt = Position();
            endedFrame = Time::FrameCount();
        });
        // A move's first step runs in the call with the last frame's time; the engine's first frame
        // has none, so step past it.
        Frames(1);
    }
    MCamera* m = nullptr;
    Subscription ended;
    int endings = 0;
    glm::vec3 endedAt{0.0f};
    int64_t endedFrame = -1;
};

TEST_F(SmoothMoveTest, AMoveArrivesAndSignalsOnceOnTheFrameAfter) {
    struct Case {
        glm::vec3 Target;
        glm::vec3 Arrival;
    };
    // The target's depth of 0 is ignored and the camera keeps its -10. The second target is held
    // at x = 10 - 2.8125 = 7.1875 and y = -10 + 5 = -5.
    const std::vector<Case> cases = {
        {{3.0f, 4.0f, 0.0f}, {3.0f, 4.0f, -10.0f}},
        // Outside the bounds: the nearest position inside them.
        {{50.0f, -50.0f, 0.0f}, {10.0f - 5.0f * Aspect, -5.0f, -10.0f}},
    };
    for (const Case& c : cases) {
        Place({0.0f, 0.0f}, 5.0f);
        endings = 0;
        int64_t started = Time::FrameCount();
        m->MoveSmoothlyTo(c.Target, 0.5f);
        // Runs well past the expected end, so that a repeated signal would be counted too.
        Frames(60);
        EXPECT_EQ(endings, 1);
        EXPECT_TRUE(Near2(endedAt, c.Arrival));
        EXPECT_FLOAT_EQ(endedAt.z, -10.0f);
        EXPECT_TRUE(Near2(Position(), c.Arrival));
        // 0.5 s at 60 frames a second reaches t = 1 on the 30th step (the first runs in the call);
        // the signal comes on the step after that, 30 frames after the call.
        EXPECT_EQ(endedFrame - started, 30) << c.Target.x;
    }
}

TEST_F(SmoothMoveTest, ANewMoveCutsTheRunningOneShortWithoutItsSignal) {
    m->MoveSmoothlyTo({5.0f, 0.0f, 0.0f}, 1.0f);
    // A third of the way through a one-second move, so the camera is clearly between its start and
    // its target.
    Frames(20);
    glm::vec3 cutAt = Position();
    ASSERT_GT(cutAt.x, 0.5f);
    ASSERT_LT(cutAt.x, 4.5f);
    m->MoveSmoothlyTo({-3.0f, 2.0f, 0.0f}, 0.5f);
    // It goes on from where the first stopped (the first eased step is tiny).
    EXPECT_LT(glm::distance(Position(), cutAt), 0.05f);
    // Longer than the new move's 30 steps and the 40 the first one had left, so a late signal from
    // the first would raise the count to 2.
    Frames(90);
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(Near2(endedAt, glm::vec2(-3.0f, 2.0f)));
}

TEST_F(SmoothMoveTest, MoveAndZoomStaysInsideTheBoundsAtTheLiveSize) {
    Place({0.0f, 0.0f}, 3.0f);
    m->MoveAndZoomSmoothlyTo({9.0f, 9.0f, 0.0f}, 8.0f, 1.0f);
    // Checks every frame, not just the end, because the room shrinks while the view grows: the
    // limit for x falls from 10 - 1.6875 = 8.3125 at size 3 to 5.5 at size 8, and that for y from
    // 7 to 2.
    for (int i = 0; i < 70; ++i) {
        glm::vec3 p = Position();
        // The clamp returns a position unchanged when it is already inside, which makes it a test
        // for being in bounds at the current size.
        EXPECT_TRUE(Near2(m->ClampPositionInBounds(p), p)) << "frame " << i;
        Frames(1);
    }
    EXPECT_EQ(endings, 1);
    EXPECT_FLOAT_EQ(Cam().OrthographicSize(), 8.0f);
    EXPECT_TRUE(Near2(Position(), glm::vec2(10.0f - 8.0f * Aspect, 2.0f)));
    EXPECT_THROW(m->MoveAndZoomSmoothlyTo({}, 0.0f, 1.0f), std::invalid_argument);
}

TEST_F(SmoothMoveTest, UpgradeMoveMakesTheLeastRoomForThePopup) {
    // Container = the screen; the popup is half the width and a quarter of the height, with
    // margins of 5 % left and right, 5 % at the bottom and 10 % at the top.
    FakePopup popup;
    // In order: the popup's size, the container's size, the margins at left and bottom, then those
    // at right and top, which are negative because they point inwards from the upper right corner.
    popup.Shape = {{540.0f, 480.0f}, {1080.0f, 1920.0f}, {54.0f, 96.0f}, {-54.0f, -192.0f}};
    Subscription handle = Managers::Provide<ICityUpgradePopup>(popup);
    // At size 5 the view is 5.625 x 10: popup 2.8125 x 2.5, margins 0.28125 (sides), 0.5 and 1.
    struct Case {
        glm::vec2 City;
        glm::vec2 Camera;
    };
    // The popup is centred on the city and rises from it. For a city at x = 2 its right side is at
    // 2 + 1.40625 = 3.40625 and the margin at 2.8125 - 0.28125 = 2.53125, so the camera moves
    // 0.875. For y = 3 the top is at 5.5 against 5 - 1 = 4, hence 1.5; for y = -4.8 the margin is
    // at -4.5, hence -0.3.
    const std::vector<Case> cases = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},     // fits already: stays
        {{2.0f, 0.0f}, {0.875f, 0.0f}},   // popup's right side against the right margin
        {{-2.5f, 0.0f}, {-1.375f, 0.0f}}, // left side against the left margin
        {{0.0f, 3.0f}, {0.0f, 1.5f}},     // popup top against the top margin
        {{0.0f, -4.8f}, {0.0f, -0.3f}},   // city against the bottom margin
        {{2.0f, 3.0f}, {0.875f, 1.5f}},
    };
    for (const Case& c : cases) {
        // The target depends on where the view is now, so every case starts from the same place
        // and size.
        Place({0.0f, 0.0f}, 5.0f);
        EXPECT_TRUE(Near2(m->UpgradeMoveTarget({c.City, 0.0f}), c.Camera)) << c.City.x << "," << c.City.y;
    }

    // Through the smooth move: a city well inside is a move of zero length, still signalled.
    Place({0.0f, 0.0f}, 5.0f);
    m->MoveSmoothlyToUpgrade({0.0f, 0.0f, 0.0f}, 0.5f);
    Frames(40);
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(Near2(Position(), glm::vec2(0.0f)));
    // Starts from where the zero-length move left the camera, and the signal count carries on from
    // 1.
    m->MoveSmoothlyToUpgrade({2.0f, 3.0f, 0.0f}, 0.5f);
    Frames(40);
    EXPECT_EQ(endings, 2);
    EXPECT_TRUE(Near2(Position(), glm::vec2(0.875f, 1.5f)));

    // Without a popup the city is only brought into the view.
    handle.Dispose();
    Place({0.0f, 0.0f}, 5.0f);
    // The city ends up exactly on the view's edge, without a margin: x = 4 - 2.8125 = 1.1875 puts
    // it on the right edge, and y = -7 + 5 = -2 on the lower one.
    EXPECT_TRUE(Near2(m->UpgradeMoveTarget({4.0f, -7.0f, 0.0f}), glm::vec2(4.0f - 5.0f * Aspect, -2.0f)));
}

// Closing the upgrade popup takes the camera back from the room it made, unless the player moved
// the map in between; a second popup opened meanwhile keeps the first one's way back.
TEST_F(SmoothMoveTest, TheCameraComesBackFromTheUpgradePopupUnlessThePlayerMovedTheMap) {
    FakePopup popup;
    popup.Shape = {{540.0f, 480.0f}, {1080.0f, 1920.0f}, {54.0f, 96.0f}, {-54.0f, -192.0f}};
    Subscription handle = Managers::Provide<ICityUpgradePopup>(popup);
    for (bool panned : {false, true}) {
        SCOPED_TRACE(panned);
        Place({0.0f, 0.0f}, 5.0f);
        m->MoveSmoothlyToUpgrade({2.0f, 3.0f, 0.0f}, 0.5f);
        Frames(40);
        m->MoveSmoothlyToUpgrade({2.5f, 3.0f, 0.0f}, 0.5f); // another city, tapped with it open
        Frames(40);
        ASSERT_FALSE(Near2(Position(), glm::vec2(0.0f)));
        const glm::vec2 moved(Position());
        if (panned) {
            PointerEventData drag;
            drag.Delta = {0.0f, 0.0f};
            m->HandlePanGesture(drag);
        }
        m->ReturnFromUpgrade(0.5f);
        Frames(40);
        EXPECT_TRUE(Near2(Position(), panned ? moved : glm::vec2(0.0f)));
    }
}

// The launch's framing: whatever the screen's shape, what must be reached fits in the room under
// the top panel, and a city's tap area is a finger's 44 points wherever that room allows it.
TEST_F(MCameraTest, TheFramingFitsWhatMustBeReachedAtATappableZoom) {
    MCamera& m = StartCamera();
    const ViewRect reach{{-1.1f, -19.9f}, {4.3f, -14.0f}}; // the start area's cities and badge
    for (glm::ivec2 screen :
         {glm::ivec2(360, 640), glm::ivec2(390, 844), glm::ivec2(844, 390), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(::testing::Message() << screen.x << " x " << screen.y);
        backend->SetScreenSize(screen);
        Frames(1);
        const auto [centre, size] = m.FrameToReach(reach, 7.0f, 0.5f);
        const float halfWidth = size * float(screen.x) / float(screen.y);
        EXPECT_LE(centre.x - halfWidth, reach.Min.x - MCamera::FrameMargin + 1e-3f);
        EXPECT_GE(centre.x + halfWidth, reach.Max.x + MCamera::FrameMargin - 1e-3f);
        EXPECT_LE(centre.y - size * (1.0f - 2.0f * MCamera::FrameBottomShare), reach.Min.y);
        EXPECT_GE(centre.y + size * (1.0f - 2.0f * MCamera::FrameTopShare), reach.Max.y);
        // No larger than the designers' 7 unless the reach's width needs it, and then no larger.
        EXPECT_TRUE(size <= 7.0f + 1e-3f ||
                    std::abs(2.0f * halfWidth - (reach.Size().x + 2.0f * MCamera::FrameMargin)) < 1e-3f)
            << size;
        const float tapPoints = float(screen.y) / (2.0f * size) * 2.0f * 0.5f;
        EXPECT_GE(tapPoints, MCamera::MinTapPoints - 1e-3f);
    }
    backend->SetScreenSize({1080, 1920});
    // A reach too wide for a tappable zoom still shows whole: reach wins.
    Frames(1);
    const auto [centre, size] = m.FrameToReach({{-10.0f, 0.0f}, {10.0f, 1.0f}}, 7.0f, 0.5f);
    EXPECT_GT(size, 7.0f);
    EXPECT_GE(size * Aspect, 10.0f + MCamera::FrameMargin - 1e-3f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
}

// A view never cuts a badge at its edge: the least move puts each wholly inside or outside, and
// what must stay in the view stays; where no move can, the view stays.
TEST_F(MCameraTest, ClearOfEdgesMovesTheLeastSoNoBadgeIsCut) {
    MCamera& m = StartCamera();
    const float half = 5.0f * Aspect; // the view at size 5 is 2 half widths across
    struct Case {
        const char* Name;
        std::vector<ViewRect> Boxes;
        ViewRect Keep;
        float ExpectedX;
    };
    const Case cases[] = {
        {"nothing cut: it stays", {{{0.0f, 0.0f}, {1.0f, 0.5f}}}, {{-1.0f, -1.0f}, {1.0f, 1.0f}}, 0.0f},
        {"mostly outside: pushed out",
         {{{half - 0.2f, 0.0f}, {half + 1.3f, 0.5f}}},
         {{-1.0f, -1.0f}, {1.0f, 1.0f}},
         -0.2f},
        {"mostly inside: pulled in",
         {{{half - 1.3f, 0.0f}, {half + 0.2f, 0.5f}}},
         {{-1.0f, -1.0f}, {1.0f, 1.0f}},
         0.2f},
        {"the keep fills the view: it stays",
         {{{half - 0.5f, 0.0f}, {half + 0.5f, 0.5f}}},
         {{-half, -1.0f}, {half, 1.0f}},
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const glm::vec3 at = m.ClearOfEdges({0.0f, 0.0f, -10.0f}, 5.0f, c.Boxes, c.Keep);
        EXPECT_NEAR(at.x, c.ExpectedX, 2e-3f);
        EXPECT_FLOAT_EQ(at.y, 0.0f);
    }
}

} // namespace
} // namespace wf::test
