/*
 * Drives MInput with pointer events, one a frame, and compares the signals and values it gives
 * with what the gestures should produce. Tests change `settings` first and then call Start, which
 * configures the module from them and begins recording words in `heard`. Down, Move and Up each
 * run one frame, so times are counted in frames at 60 a second. Parameterised tests cover the
 * boundaries of taps, swipes, rests and screen scaling; single tests cover the joysticks, pointer
 * movement and strokes that are cut short.
 */
#include "InputFixture.h"
#include "platform/loop/Time.h"
#include "platform/ui/RectTransform.h"

#include <glm/geometric.hpp>

namespace wf::test {
namespace {

// Names a table's case after its `name`.
constexpr auto CaseName = [](const auto& caseInfo) { return std::string(caseInfo.param.name); };

using Words = std::vector<std::string>;

// ---- Taps and holds -------------------------------------------------------------------------

struct TapCase {
    const char* name;
    // Has to be at least 1, or 2 with travel, because the events themselves use up frames.
    int heldFrames;   // frames from the frame of the down to the frame of the up (60 a second)
    glm::vec2 travel; // where the pointer goes meanwhile, from (300, 900)
    bool tap;
};

// InputFixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base.
class MInputTapTest : public InputFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MInputTapTest, ATapIsAPressNoLongerThanTheLongestTap) {
    // At 60 frames a second this is exactly 30 frames, so the cases at 30 and 31 lie on either
    // side of the limit, and the limit itself still counts as a tap.
    settings.TapMaxHoldTime = 0.5f;
    Start();
    const TapCase& c = GetParam();
    const glm::vec2 p{300.0f, 900.0f};
    Down(p);
    // The Up runs a frame of its own, which is the last one counted. Without travel, 30 held
    // frames are 29 idle ones and the Up; with travel the Move takes one more, leaving 28 idle.
    if (c.travel != glm::vec2(0.0f)) {
        Move(p + c.travel);
        Frames(c.heldFrames - 2);
    } else {
        Frames(c.heldFrames - 1);
    }
    Up(p + c.travel);
    // The long drags may also give swipe words, which do not matter here, so only the taps are
    // kept.
    Words taps;
    for (const std::string& w : Gestures()) {
        if (w.starts_with("tap")) {
            taps.push_back(w);
        }
    }
    // The side is left throughout because the furthest x is 300 + 200 = 500, short of the middle
    // at 540. A tap sends the general signal before the one for its side.
    EXPECT_EQ(taps, c.tap ? (Words{"tap", "tap:left"}) : Words{});
}

INSTANTIATE_TEST_SUITE_P(Boundary, MInputTapTest,
                         ::testing::Values(TapCase{"Quick", 3, {0, 0}, true},
                                           TapCase{"ExactlyTheLongestTap", 30, {0, 0}, true},
                                           TapCase{"OneFramePast", 31, {0, 0}, false},
                                           TapCase{"ALongDragReleasedQuickly", 6, {200, -600}, true},
                                           TapCase{"ADragHeldTooLong", 40, {200, -600}, false}),
                         CaseName);

struct SideCase {
    const char* name;
    glm::ivec2 screen;
    float x;
    const char* side;
};

class MInputTapSideTest : public InputFixture, public ::testing::WithParamInterface<SideCase> {
protected:
    // The screen size has to be known when the fixture is constructed. GoogleTest sets the
    // parameter before that, so GetParam can be used here.
    MInputTapSideTest() : InputFixture(GetParam().screen) {}
};

TEST_P(MInputTapSideTest, TheRightHalfBeginsPastHalfTheWidthInWholePixels) {
    Start();
    // Starts at a point that no case taps, so a signal that never came would fail the comparison
    // below.
    glm::vec2 tapped{-1.0f};
    // Must follow Start, since `input` is null until then.
    input->OnTapWithPosition.Subscribe([&](glm::vec2 p) { tapped = p; }).AddTo(listening);
    const glm::vec2 p{GetParam().x, 400.0f};
    Down(p);
    Up(p);
    EXPECT_EQ(Gestures(), (Words{"tap", GetParam().side}));
    EXPECT_EQ(tapped, p);
}

// The middle pixel, 540 on a width of 1080, still belongs to the left half. For the odd width a
// middle of 540.5 would make the tap at 540.5 a left one; the whole-pixel middle of 540 makes it a
// right one.
INSTANTIATE_TEST_SUITE_P(Sides, MInputTapSideTest,
                         ::testing::Values(SideCase{"FarLeft", {1080, 1920}, 10.0f, "tap:left"},
                                           SideCase{"OnTheMiddle", {1080, 1920}, 540.0f, "tap:left"},
                                           SideCase{"JustPastTheMiddle", {1080, 1920}, 540.5f, "tap:right"},
                                           // 1081 / 2 is 540 in whole pixels, not 540.5.
                                           SideCase{
                                               "OddWidthHalfAPixelIn", {1081, 1920}, 540.5f, "tap:right"},
                                           SideCase{"FarRight", {1080, 1920}, 1070.0f, "tap:right"}),
                         CaseName);

TEST_F(InputFixture, AHoldCountsGameTimeWhileATapCountsRealTime) {
    // Lies between the two ways of measuring this press, 0.5 seconds of game time and 1 second of
    // real time. A tap timed in game time would therefore show up in `heard`.
    settings.TapMaxHoldTime = 0.75f;
    Start();
    bool pressed = false;
    input->IsPressed.Subscribe([&](bool v) { pressed = v; }).AddTo(listening);
    Time::SetTimeScale(0.5f);
    Down({100.0f, 100.0f});
    EXPECT_TRUE(pressed);
    // With the frame of the Up this makes 60 frames from the press.
    Frames(59);
    Up({100.0f, 100.0f});
    // The scale is static and would outlive this test, so it is put back before the ASSERT below
    // can leave early.
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(pressed);
    // A second of real time at half speed: half a second held, and too long for a tap.
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_NEAR(holds[0], 0.5f, 1e-3f);
    // The hold is reported before the raw event at both ends of the stroke.
    EXPECT_EQ(heard, (Words{"hold", "raw:down", "hold:end", "raw:up"}));
}

// ---- Swipes ---------------------------------------------------------------------------------

struct SwipeCase {
    const char* name;
    glm::ivec2 screen;
    // A higher sensitivity means a shorter swipe: 0.55 asks for 1 - 0.55 = 0.45 of the width. Zero
    // is a case of its own and asks for the whole height.
    float secondVerticalSensitivity;
    glm::vec2 press;
    std::vector<glm::vec2> path; // one drag event a frame: a quick stroke
    Words expected;              // axis and free swipes, in order
};

class MInputSwipeTest : public InputFixture, public ::testing::WithParamInterface<SwipeCase> {
protected:
    MInputSwipeTest() : InputFixture(GetParam().screen) {}
};

// Each swipe is measured from where the one before it fired. In SecondExactly the press is at 100,
// the first swipe fires at 676 (576 px) and the second at 1540 (864 px more). The free swipe keeps
// its own start and count: it is still at the press then, 1440 px back, and so fires for the first
// time in that same frame.
TEST_P(MInputSwipeTest, FiresAtTheThresholdOfTheStrokesSwipeCount) {
    const SwipeCase& c = GetParam();
    // In SecondVerticalOfZeroNeedsTheHeight, set to 0, the first swipe fires at 1576 and the
    // stroke then goes down 1566 px more, short of 1920, so no second "down" comes. The free swipe
    // has its own sensitivity and still fires twice.
    settings.SecondVerticalSwipeSensitivity = c.secondVerticalSensitivity;
    Start();
    Down(c.press);
    for (glm::vec2 p : c.path) {
        Move(p);
    }
    // Within one frame the axis swipes come before the free swipe, and a diagonal stroke gives the
    // horizontal one before the vertical one.
    EXPECT_EQ(Gestures(), c.expected);
}

// On 1920 x 1080 the first horizontal swipe takes 0.3 of the width (576 px), a later one 0.45
// (864 px), and a free swipe 0.4 (768 px) then 0.5 (960 px). On 1080 x 1920 a vertical swipe takes
// 0.3 of the width (324 px), a later one 0.45 (486 px), or the whole height (1920 px) when the
// second sensitivity is 0.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, MInputSwipeTest,
    ::testing::Values(
        SwipeCase{"FirstHorizontalJustShort", {1920, 1080}, 0.55f, {100, 500}, {{675, 500}}, {}},
        SwipeCase{"FirstHorizontalExactly", {1920, 1080}, 0.55f, {100, 500}, {{676, 500}}, {"right"}},
        SwipeCase{"SecondNeedsMore",
                  {1920, 1080},
                  0.55f,
                  {100, 500},
                  {{676, 500}, {1539, 500}},
                  {"right", "swipe(1,0)"}},
        SwipeCase{"SecondExactly",
                  {1920, 1080},
                  0.55f,
                  {100, 500},
                  {{676, 500}, {1540, 500}},
                  {"right", "right", "swipe(1,0)"}},
        // Turning back counts from the turning point and from the first threshold again.
        SwipeCase{"ReversedJustShort",
                  {1920, 1080},
                  0.55f,
                  {100, 500},
                  {{676, 500}, {1540, 500}, {965, 500}},
                  {"right", "right", "swipe(1,0)"}},
        SwipeCase{"ReversedExactly",
                  {1920, 1080},
                  0.55f,
                  {100, 500},
                  {{676, 500}, {1540, 500}, {964, 500}},
                  {"right", "right", "swipe(1,0)", "left"}},
        SwipeCase{"FirstVerticalUsesTheWidth", {1080, 1920}, 0.55f, {500, 100}, {{500, 423}}, {}},
        SwipeCase{"FirstVerticalExactly", {1080, 1920}, 0.55f, {500, 100}, {{500, 424}}, {"up"}},
        SwipeCase{"SecondVertical",
                  {1080, 1920},
                  0.55f,
                  {500, 1800},
                  {{500, 1476}, {500, 990}},
                  {"down", "down", "swipe(0,-1)"}},
        SwipeCase{"SecondVerticalOfZeroNeedsTheHeight",
                  {1080, 1920},
                  0.0f,
                  {500, 1900},
                  {{500, 1576}, {500, 1090}, {500, 10}},
                  {"down", "swipe(0,-1)", "swipe(0,-1)"}},
        SwipeCase{"FreeSwipeIsAUnitVector",
                  {1080, 1920},
                  0.55f,
                  {100, 100},
                  {{400, 400}, {700, 700}},
                  {"right", "up", "swipe(0.71,0.71)"}}),
    CaseName);

// The free swipe's rest test weighs x movement by 0.6: 150 px a frame across is a slow stroke for
// it (90 < 100), 150 px a frame upwards is not.
struct FreeRestCase {
    const char* name;
    glm::vec2 step;
    bool freeSwipe;
};

class MInputFreeRestTest : public InputFixture, public ::testing::WithParamInterface<FreeRestCase> {};

// The six steps cover 900 px or more, well past the 432 px a first free swipe needs at 0.4 of a
// 1080 px width. A missing swipe therefore means that its start moved along, not that the stroke
// was too short.
TEST_P(MInputFreeRestTest, ASlowStrokeMovesTheFreeSwipesStartAlong) {
    Start();
    bool swiped = false;
    // Only whether a free swipe came is recorded, since a stroke this long can give more than one.
    input->OnSwipe.Subscribe([&](glm::vec2) { swiped = true; }).AddTo(listening);
    glm::vec2 p{100.0f, 100.0f};
    Down(p);
    for (int i = 0; i < 6; ++i) {
        p += GetParam().step;
        Move(p);
    }
    EXPECT_EQ(swiped, GetParam().freeSwipe);
}

// 170 px across weighs 170 * 0.6 = 102, just over the limit of 100, so the first and last cases
// lie on either side of it. Upwards the 150 px count in full.
INSTANTIATE_TEST_SUITE_P(Weights, MInputFreeRestTest,
                         ::testing::Values(FreeRestCase{"AcrossAt150", {150, 0}, false},
                                           FreeRestCase{"UpAt150", {0, 150}, true},
                                           FreeRestCase{"AcrossAt170", {170, 0}, true}),
                         CaseName);

// A finger that rests for the delay of the earlier position restarts the axis swipes where it rests.
struct RestCase {
    const char* name;
    int restFrames; // whole frames without movement after the frame of the last drag
    Words expected;
};

class MInputRestTest : public InputFixture, public ::testing::WithParamInterface<RestCase> {};

// The last drag ends 324 px from the press, which is exactly 0.3 of the 1080 px width. The swipe
// fires only if the start is still at the press; from the resting point at 300 the stroke has gone
// just 124 px.
TEST_P(MInputRestTest, RestingForTheDelayRestartsTheAxisSwipesAtTheRestingPoint) {
    settings.DirectionalSwipeSensitivity = 0.0f; // keep the free swipe out of the words:
    settings.SecondDirectionalSwipeSensitivity = 0.0f;
    Start();
    Down({100.0f, 500.0f});
    Move({300.0f, 500.0f});        // 200 px: short of 324
    // 29 idle frames leave the start where it was and 30, half a second, move it, so one frame
    // decides the outcome.
    Frames(GetParam().restFrames); // frames after the drag's own, 60 a second
    Move({424.0f, 500.0f});        // 324 from the press, 124 from the resting point
    // Free swipes are dropped here too, so the result depends on the axis swipes alone.
    Words axis;
    for (const std::string& w : Gestures()) {
        if (!w.starts_with("swipe")) {
            axis.push_back(w);
        }
    }
    EXPECT_EQ(axis, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Delay, MInputRestTest,
                         ::testing::Values(RestCase{"ShorterThanTheDelay", 29, {"right"}},
                                           RestCase{"ForTheDelay", 30, {}}),
                         CaseName);

// ---- Joysticks ------------------------------------------------------------------------------

TEST_F(InputFixture, StaticJoystickAnchorsAtThePressAndKeepsItsLastInputWhenReleased) {
    // With no preset anchor the press itself becomes the anchor. The distance is then zero, so the
    // joystick has a start point but is not active until the pointer leaves the dead zone.
    Start();
    Down({200.0f, 300.0f});
    EXPECT_EQ(input->StaticJoystickInputStartPoint.Value(), glm::vec2(200.0f, 300.0f));
    EXPECT_FALSE(input->StaticJoystickInputActive.Value());
    Move({280.0f, 300.0f}); // 80 px: half way from 10 to 150
    EXPECT_TRUE(input->StaticJoystickInputActive.Value());
    EXPECT_NEAR(input->CurrentStaticJoystickInput.Value().x, 0.5f, 1e-5f);
    // 200 px straight up is beyond the maximum of 150, so the length is cut to 1 and exact
    // equality holds.
    Move({200.0f, 500.0f});
    EXPECT_EQ(input->CurrentStaticJoystickInput.Value(), glm::vec2(0.0f, 1.0f));
    Up({200.0f, 500.0f});
    EXPECT_FALSE(input->StaticJoystickInputActive.Value());
    // The value stays after the release, unlike the dynamic joystick's, which goes back to zero.
    // Whoever reads it has to look at StaticJoystickInputActive to know whether it is current.
    EXPECT_EQ(input->CurrentStaticJoystickInput.Value(), glm::vec2(0.0f, 1.0f));
}

TEST_F(InputFixture, StaticJoystickWithAPresetAnchorDeflectsFromThePress) {
    SceneObject& anchor = Make("Anchor");
    RectTransform& rect = RectTransform::Of(anchor);
    rect.Place({0.0f, 0.0f}, {100.0f, 100.0f}, {500.0f, 600.0f});
    // A centred pivot is used so that the anchor point is the middle of the rectangle, the (500,
    // 600) expected below.
    rect.SetPivot({0.5f, 0.5f});
    settings.UsePresetAnchorPosition = true;
    settings.PresetAnchor = &rect;
    Start();
    // A preset anchor is known before any press, so the start point is already set here.
    EXPECT_EQ(input->StaticJoystickInputStartPoint.Value(), glm::vec2(500.0f, 600.0f));
    Down({430.0f, 600.0f}); // 70 px left of the anchor
    // The press is outside the dead zone already, so it activates the joystick without a move.
    EXPECT_TRUE(input->StaticJoystickInputActive.Value());
    // 70 px to the left gives (70 - 10) / (150 - 10) = 60 / 140, negative in x.
    EXPECT_NEAR(input->CurrentStaticJoystickInput.Value().x, -60.0f / 140.0f, 1e-5f);
    Up({430.0f, 600.0f});
    EXPECT_FALSE(input->StaticJoystickInputActive.Value());
}

TEST_F(InputFixture, SmoothDynamicAnchorCreepsAfterAQuickDragUntilWithinItsTrail) {
    // The anchor may trail the pointer by 180 px. Past that, smooth movement brings it 7 px closer
    // in each frame until the gap is within the trail again.
    Start();
    Down({100.0f, 800.0f});
    Move({500.0f, 800.0f}); // 400 px at once: the anchor trails, and creeps 7 px this frame already
    EXPECT_TRUE(input->DynamicJoystickInputActive.Value());
    // Even after the first creep the pointer is 393 px away, far past the maximum of 150, so the
    // deflection is full.
    EXPECT_EQ(input->CurrentDynamicJoystickInput.Value(), glm::vec2(1.0f, 0.0f));
    EXPECT_NEAR(input->DynamicJoystickInputStartPoint.Value().x, 107.0f, 1e-3f);
    // No pointer event comes in these frames: the anchor has to move by itself while the finger
    // rests.
    Frames(30);
    EXPECT_NEAR(input->DynamicJoystickInputStartPoint.Value().x, 100.0f + 31 * 7.0f, 1e-3f); // 183 px behind
    // One more step closes the gap to 176 px, under the 180 of the trail, and the other nine
    // frames must change nothing.
    Frames(10);
    EXPECT_NEAR(input->DynamicJoystickInputStartPoint.Value().x, 100.0f + 32 * 7.0f, 1e-3f); // 176: stops
    Up({500.0f, 800.0f});
    EXPECT_FALSE(input->DynamicJoystickInputActive.Value());
    // The release clears this vector, so a reader that ignores the active flag gets no movement.
    EXPECT_EQ(input->CurrentDynamicJoystickInput.Value(), glm::vec2(0.0f));
}

TEST_F(InputFixture, JumpingDynamicAnchorLandsHalfItsTrailBehind) {
    // Without smoothing the anchor goes in one step to a point half the trail, 90 px, behind the
    // pointer: 500 - 90 = 410.
    settings.UseSmoothAnchorMovement = false;
    Start();
    Down({100.0f, 800.0f});
    Move({279.0f, 800.0f}); // 179 px: within the trail, the anchor stays
    EXPECT_EQ(input->DynamicJoystickInputStartPoint.Value(), glm::vec2(100.0f, 800.0f));
    Move({500.0f, 800.0f});
    EXPECT_EQ(input->DynamicJoystickInputStartPoint.Value(), glm::vec2(410.0f, 800.0f));
    // The deflection is taken from the anchor's new place, 90 px behind: (90 - 10) / (150 - 10) =
    // 80 / 140. Measured from the old anchor it would be full.
    EXPECT_NEAR(input->CurrentDynamicJoystickInput.Value().x, 80.0f / 140.0f, 1e-5f);
    // The gap of 90 px is within the trail, so idle frames must leave the anchor where it landed.
    Frames(5);
    EXPECT_EQ(input->DynamicJoystickInputStartPoint.Value(), glm::vec2(410.0f, 800.0f));
}

// ---- Area scaling ---------------------------------------------------------------------------

struct AreaCase {
    const char* name;
    glm::ivec2 screen;
    // Screen area relative to 1920 x 1080: 960 x 540 is half of each side and so 0.25, and 2160 x
    // 3840 is 4. Orientation makes no difference.
    float factor;
};

class MInputAreaTest : public InputFixture, public ::testing::WithParamInterface<AreaCase> {
protected:
    MInputAreaTest() : InputFixture(GetParam().screen) {}
};

TEST_P(MInputAreaTest, PixelDistancesFollowTheScreenAreaOnceAtStart) {
    settings.SJoystickMinInputDistanceFromAnchor = 0.0f;
    settings.SJoystickMaxInputDistanceFromAnchor = 0.0f; // one pixel, whatever the screen
    Start();
    const float f = GetParam().factor;
    const MInputScaledDistances& d = input->ScaledDistances();
    EXPECT_FLOAT_EQ(d.SwipeReset, 100.0f * f);
    EXPECT_FLOAT_EQ(d.DynamicMin, 10.0f * f);
    EXPECT_FLOAT_EQ(d.DynamicMax, 150.0f * f);
    EXPECT_FLOAT_EQ(d.AnchorMaxDistance, 180.0f * f);
    EXPECT_FLOAT_EQ(d.AnchorVelocity, 7.0f * f);
    // A maximum of zero stands for one pixel and is not scaled, so this holds for each screen in
    // the table.
    EXPECT_FLOAT_EQ(d.StaticMax, 1.0f);
    // The dynamic dead zone scales with it: just inside it the joystick does not move.
    Down({100.0f, 100.0f});
    Move({100.0f + 10.0f * f - 0.5f + 20.0f, 100.0f}); // past the drag threshold first
    // The move before this one was outside the dead zone, so the vector must return to zero and
    // not merely stay there. At factor 1 the two moves end 29.5 and 9.5 px from the press, with
    // the dead zone at 10.
    Move({100.0f + 10.0f * f - 0.5f, 100.0f});
    EXPECT_EQ(input->CurrentDynamicJoystickInput.Value(), glm::vec2(0.0f));
    Up({100.0f, 100.0f});

    // Doubling both sides makes the area four times as large, so distances worked out again would
    // be four times what is expected below.
    backend->SetScreenSize(GetParam().screen * 2);
    Frames(2);
    EXPECT_FLOAT_EQ(input->ScaledDistances().SwipeReset, 100.0f * f); // not again mid-run
}

INSTANTIATE_TEST_SUITE_P(Screens, MInputAreaTest,
                         ::testing::Values(AreaCase{"Reference", {1920, 1080}, 1.0f},
                                           AreaCase{"Portrait", {1080, 1920}, 1.0f},
                                           AreaCase{"QuarterArea", {960, 540}, 0.25f},
                                           AreaCase{"FourTimes", {2160, 3840}, 4.0f}),
                         CaseName);

// ---- Pointer movement and raw events --------------------------------------------------------

TEST_F(InputFixture, PointerMovementIsTheLastDragsAndFallsToZeroWhenDragsStop) {
    Start();
    glm::vec2 moved{0.0f};
    // Adds up all that is sent, to compare the total with the path of the drag at the end.
    input->DragMovement.Subscribe([&](glm::vec2 d) { moved += d; }).AddTo(listening);
    Down({100.0f, 100.0f});
    Move({130.0f, 100.0f});
    // The step that begins the drag counts here, measured from the press, although DragMovement
    // leaves it out.
    EXPECT_EQ(input->CurrentPointerMovement.Value(), glm::vec2(30.0f, 0.0f));
    Move({130.0f, 150.0f});
    EXPECT_EQ(input->CurrentPointerMovement.Value(), glm::vec2(0.0f, 50.0f));
    // A frame without a drag event is enough to clear the value; otherwise a resting finger would
    // seem to keep moving.
    Frames(1);
    EXPECT_EQ(input->CurrentPointerMovement.Value(), glm::vec2(0.0f));
    Move({140.0f, 150.0f});
    Up({140.0f, 150.0f});
    EXPECT_EQ(input->CurrentPointerMovement.Value(), glm::vec2(0.0f));
    // The drag begins at (130, 100), and the later steps add (0, 50) and (10, 0).
    EXPECT_EQ(moved, glm::vec2(10.0f, 50.0f)); // from the begin of the drag, not from the press
    // For a stroke that became a drag, the pointer's up is sent before the drag's end.
    EXPECT_EQ(Strokes(), (Words{"hold", "raw:down", "raw:begin", "hold:end", "raw:up", "raw:end"}));
}

// ---- Pointer input at odd moments -----------------------------------------------------------

TEST_F(InputFixture, AnUpWithoutItsDownIsIgnored) {
    Down({100.0f, 100.0f}); // before the module listens
    // The module starts while the finger is already down, so it has no stroke to which the coming
    // Up could belong.
    Start();
    Up({100.0f, 100.0f});
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(holds.empty());
    // A whole press afterwards must work as usual, which shows that the stray Up left no state
    // behind.
    Down({200.0f, 100.0f});
    Up({200.0f, 100.0f});
    EXPECT_EQ(Gestures(), (Words{"tap", "tap:left"}));
}

TEST_F(InputFixture, ASecondFingerMakesNoGestureAndLeavesTheFirstsStroke) {
    Start();
    // The numbers 100 and 101 tell the fingers apart. The first one down owns the stroke until it
    // lifts.
    Down({100.0f, 100.0f}, 100);
    Down({900.0f, 100.0f}, 101);
    // The second finger goes 300 px, enough for full deflection if its movement counted, yet the
    // joystick is expected to stay at zero.
    Move({900.0f, 400.0f}, 101);
    Up({900.0f, 400.0f}, 101);
    EXPECT_TRUE(input->IsPressed.Value());
    EXPECT_EQ(input->CurrentDynamicJoystickInput.Value(), glm::vec2(0.0f));
    Up({100.0f, 100.0f}, 100);
    // The tap is the first finger's, at x = 100 on the left half; one from the second finger at
    // 900 would be on the right.
    EXPECT_EQ(heard, (Words{"hold", "raw:down", "hold:end", "tap", "tap:left", "raw:up"}));
}

TEST_F(InputFixture, FocusLostMidDragEndsTheStrokeWithoutATap) {
    Start();
    Down({100.0f, 100.0f});
    Move({300.0f, 100.0f});
    // Losing the focus ends the stroke as a release would: the hold, the pointer and the drag are
    // each closed once. The missing tap is the difference, since a drag released this quickly
    // would otherwise give one.
    LoseFocus();
    EXPECT_FALSE(input->IsPressed.Value());
    EXPECT_FALSE(input->DynamicJoystickInputActive.Value());
    EXPECT_EQ(Strokes(), (Words{"hold", "raw:down", "raw:begin", "hold:end", "raw:up", "raw:end"}));
    Move({400.0f, 100.0f}); // the finger still moves, and lifts, after the focus came back
    Up({400.0f, 100.0f});
    EXPECT_EQ(Gestures(), Words{});
    // Still the six words from before: moving and lifting a finger whose stroke has ended adds
    // nothing.
    EXPECT_EQ(Strokes().size(), 6u);
    // The words gather over the whole test, so the earlier stroke is cleared before the next one
    // is compared.
    heard.clear();
    Down({200.0f, 100.0f}); // the next stroke is whole
    Up({200.0f, 100.0f});
    EXPECT_EQ(Gestures(), (Words{"tap", "tap:left"}));
}

TEST_F(InputFixture, ACancelledPressIsNoTap) {
    Start();
    Down({100.0f, 100.0f});
    // A cancel closes the hold and the pointer so that listeners are not left waiting, but the
    // short press gives no tap. There was no drag, so no drag words come either.
    Send(PlatformEventType::PointerCancel, {100.0f, 100.0f});
    EXPECT_EQ(heard, (Words{"hold", "raw:down", "hold:end", "raw:up"}));
}

TEST_F(InputFixture, SwitchingTheModuleOffMidStrokeEndsItAndHearsNoMore) {
    Start();
    Down({100.0f, 100.0f});
    Move({300.0f, 100.0f});
    // No frame runs between this and the checks below, so switching off has to end the stroke at
    // once and not in a later update.
    input->Object().SetActive(false);
    EXPECT_FALSE(input->IsPressed.Value());
    EXPECT_EQ(Strokes(), (Words{"hold", "raw:down", "raw:begin", "hold:end", "raw:up", "raw:end"}));
    Move({400.0f, 100.0f});
    Up({400.0f, 100.0f});
    EXPECT_EQ(Strokes().size(), 6u);
    EXPECT_EQ(Gestures(), Words{});
}

TEST_F(InputFixture, WithoutASurfaceItReportsAndNeverRegisters) {
    // Configure accepts a missing surface; the problem appears when the module starts, as a log
    // message and not as an exception.
    settings.Surface = nullptr;
    Start();
    Frames(3);
    // The module is not registered, so code that looks it up gets null instead of one that hears
    // no input.
    EXPECT_EQ(Managers::Resolve<MInput>(), nullptr);
    EXPECT_TRUE(log.Contains("No input surface is assigned"));
}

TEST_F(InputFixture, ConfigureNamesTheValueOutOfRange) {
    auto& m = Make("M").AddBehaviour<MInput>();
    // Changes one value in a copy of valid settings, so a refusal can only come from that value.
    // True needs an std::invalid_argument whose message starts with the given name; another kind
    // of exception escapes and fails the test.
    auto refused = [&](auto change, const char* name) {
        MInputSettings s = settings;
        change(s);
        try {
            m.Configure(s);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what()).starts_with(name);
        }
        // Reached only when Configure accepted the changed settings.
        return false;
    };
    EXPECT_TRUE(refused([](MInputSettings& s) { s.HorizontalSwipeSensitivity = 1.5f; },
                        "horizontalSwipeSensitivity"));
    EXPECT_TRUE(refused([](MInputSettings& s) { s.TapMaxHoldTime = -1.0f; }, "tapMaxHoldTime"));
    // The value is refused for being above the maximum, which is 150 unless changed, so the two
    // distances are checked against each other.
    EXPECT_TRUE(refused([](MInputSettings& s) { s.DJoystickMinInputDistanceFromAnchor = 200.0f; },
                        "dJoystickMinInputDistanceFromAnchor"));
    // Using a preset position needs an anchor, and these settings hold none.
    EXPECT_TRUE(refused([](MInputSettings& s) { s.UsePresetAnchorPosition = true; }, "presetAnchor"));
    MInputSettings zeroMax = settings;
    zeroMax.SJoystickMaxInputDistanceFromAnchor = 0.0f; // means one pixel: allowed
    EXPECT_NO_THROW(m.Configure(zeroMax));
}

} // namespace
} // namespace wf::test
