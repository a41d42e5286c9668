/*
 * Drives an EventSystem with synthetic pointer input and checks which object receives which event,
 * and in what order. Each test builds its own PointerScene, places cities on the map or panels on
 * the UI, and makes them listen; what they receive is appended to the scene's log as "name:event",
 * while last keeps the data of the latest event. Down, Move, Up, Tap, Cancel and Send then play
 * the input. Since the log is one sequence for all objects, comparing it also checks the order
 * between objects, and tests clear it to leave out the events of their setup.
 */
#include "InputTestSupport.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::Log;
using test::PointerScene;
using Type = PointerEventType;

// Leaves out enter and exit, so that a plain tap logs exactly three entries.
const std::vector<Type> Clicks{Type::PointerDown, Type::PointerUp, Type::PointerClick};

// Which object gets a tap at the city's screen point, with a UI panel drawn over the city.
TEST(EventSystemTest, UiIsHitBeforeTheMapAndTheMapBeforeTheCatcher) {
    // Each case starts from the same scene and alters it through change, after the listeners are
    // in place and before the tap. The same point is tapped in all of them, so the receiver
    // depends on the change alone.
    struct Case {
        const char* name;
        void (*change)(PointerScene& s, SceneObject& city, SceneObject& panel);
        const char* receiver;
    };
    const Case cases[] = {
        {"the panel covers the city", [](PointerScene&, SceneObject&, SceneObject&) {}, "panel:click"},
        {"a group that does not block raycasts",
         [](PointerScene&, SceneObject&, SceneObject& panel) {
             panel.AddBehaviour<CanvasGroup>().BlocksRaycasts = false;
         },
         "city:click"},
        {"a graphic that is no raycast target",
         [](PointerScene&, SceneObject&, SceneObject& panel) {
             panel.GetBehaviour<Image>()->RaycastTarget = false;
         },
         "city:click"},
        {"a disabled canvas",
         [](PointerScene& s, SceneObject&, SceneObject&) {
             s.canvas->GetBehaviour<Canvas>()->SetEnabled(false);
         },
         "city:click"},
        {"the panel switched off",
         [](PointerScene&, SceneObject&, SceneObject& panel) { panel.SetActive(false); }, "city:click"},
        {"a city on the blocking layer",
         [](PointerScene&, SceneObject& city, SceneObject& panel) {
             // With the panel still on, it would take the tap and the city's layer would make no
             // difference. The cases below that expect the catcher switch it off for the same
             // reason.
             panel.SetActive(false);
             city.SetLayer(PhysicsRaycaster::BlockingLayer);
         },
         "catcher:click"},
        {"a camera that does not listen to the city's layer",
         [](PointerScene& s, SceneObject&, SceneObject& panel) {
             panel.SetActive(false);
             s.raycaster->EventMask &= ~LayerMaskOf(3);
         },
         "catcher:click"},
        {"a switched-off collider",
         [](PointerScene&, SceneObject& city, SceneObject& panel) {
             panel.SetActive(false);
             city.GetBehaviour<CircleCollider2D>()->SetEnabled(false);
         },
         "catcher:click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerScene s;
        SceneObject& city = s.AddCity("city", {-2, 1});
        SceneObject& panel = s.AddPanel("panel", s.ScreenOf({-2, 1}));
        // All three listen, so a tap that lands on the wrong object or on two of them shows in the
        // log.
        for (SceneObject* o : {&city, &panel, s.catcher}) {
            s.Listen(*o, Clicks);
        }
        c.change(s, city, panel);
        s.Tap(s.ScreenOf({-2, 1}));
        ASSERT_FALSE(s.log.empty());
        EXPECT_EQ(s.log.back(), c.receiver);
        EXPECT_EQ(s.log.size(), 3u); // down, up and click, all to the one receiver
    }
}

TEST(EventSystemTest, DragBeginsAtTheThresholdAndThenNoClickFollows) {
    struct Case {
        float distance;
        Log expected;
    };
    // The threshold lies between 9 and 11 pixels. Past it, one move yields both begin and the
    // first drag, and the release gives up and then end, with no click. Both distances stay over
    // the city, so no exit is logged.
    const Case cases[] = {
        {9.0f, {"city:enter", "city:down", "city:up", "city:click"}},
        {11.0f, {"city:enter", "city:down", "city:begin", "city:drag", "city:up", "city:end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        PointerScene s;
        SceneObject& city = s.AddCity("city", {0, 0});
        s.Listen(city);
        glm::vec2 start = s.ScreenOf({0, 0});
        glm::vec2 end = start + glm::vec2(0.0f, c.distance);
        s.Down(start);
        s.Move(end);
        s.Up(end);
        EXPECT_EQ(s.log, c.expected);
        EXPECT_EQ(s.last.PressPosition, start);
    }
}

TEST(EventSystemTest, DragEventsCarryTheirMovementAndWorldPoint) {
    PointerScene s;
    SceneObject& city = s.AddCity("city", {1, 1});
    s.Listen(city, {Type::Drag});
    glm::vec2 start = s.ScreenOf({1, 1});
    s.Down(start);
    s.Move(start + glm::vec2(30, 0));
    s.Move(start + glm::vec2(50, 5));
    ASSERT_EQ(s.log, (Log{"city:drag", "city:drag"}));
    // Movement since the previous move, not since the press: (50, 5) less (30, 0) is (20, 5).
    EXPECT_EQ(s.last.Delta, glm::vec2(20, 5));
    EXPECT_TRUE(s.last.Dragging);
    EXPECT_EQ(s.last.PointerDrag, &city);
    // Still over the city (50 px is a quarter of a unit): the hit point is on the map plane.
    EXPECT_NEAR(s.last.WorldPosition.x, 1.0f + 50.0f / 192.0f, 1e-3f);
    // One world unit covers 192 pixels here, so 5 pixels up add about 0.026 to the y of 1 where
    // the press began.
    EXPECT_NEAR(s.last.WorldPosition.y, 1.0f + 5.0f / 192.0f, 1e-3f);
}

TEST(EventSystemTest, ClickNeedsTheReleaseOverThePressedObject) {
    PointerScene s;
    SceneObject& a = s.AddPanel("a", {300, 300});
    SceneObject& b = s.AddPanel("b", {600, 300});
    s.Listen(a, Clicks);
    s.Listen(b, Clicks);
    s.Down({300, 300});
    s.Move({600, 300});
    s.Up({600, 300});
    // The up goes to the object that was pressed, even though the pointer is over b by then, and b
    // hears nothing.
    EXPECT_EQ(s.log, (Log{"a:down", "a:up"}));

    s.log.clear();
    s.Down({300, 300});
    s.Move({600, 300});
    s.Move({310, 290}); // back over a before letting go
    s.Up({310, 290});
    // What counts is where the release happens, not the way there. The pointer travelled 300
    // pixels, far over the drag threshold, and the click still comes; these panels listen for no
    // drag events.
    EXPECT_EQ(s.log, (Log{"a:down", "a:up", "a:click"}));
}

TEST(EventSystemTest, EnterAndExitFollowADragThatBeganElsewhere) {
    PointerScene s;
    SceneObject& a = s.AddCity("a", {-2, 0});
    SceneObject& b = s.AddCity("b", {2, 0});
    const std::vector<Type> hoverAndDrag{Type::PointerEnter, Type::PointerExit, Type::BeginDrag, Type::Drag,
                                         Type::EndDrag};
    s.Listen(a, hoverAndDrag);
    s.Listen(b, hoverAndDrag);
    s.Listen(*s.catcher, hoverAndDrag);
    const int finger = 100;
    glm::vec2 middle = s.ScreenOf({0, 0});
    s.Down(s.ScreenOf({-2, 0}), finger);
    s.Move(middle, finger);
    s.Move(s.ScreenOf({2, 0}), finger);
    s.Move(middle, finger);
    s.Up(middle, finger);
    // In each move the hover changes come first, exit before enter, and the drag events after
    // them. Begin, drag and end stay with a, where the press began, whatever the finger is over.
    // Lifting the finger ends the drag and then leaves the catcher, as a lifted finger hovers over
    // nothing.
    EXPECT_EQ(s.log,
              (Log{"a:enter", "a:exit", "catcher:enter", "a:begin", "a:drag", "catcher:exit", "b:enter",
                   "a:drag", "b:exit", "catcher:enter", "a:drag", "a:end", "catcher:exit"}));
}

TEST(EventSystemTest, HandlersBubbleToTheNearestParent) {
    PointerScene s;
    SceneObject& area = s.engine->Scenes().ActiveScene().CreateObject("area");
    SceneObject& city = s.AddCity("city", {0, 0}, &area);
    SceneObject& badge = s.AddCity("badge", {3, 0}, &city);
    s.Listen(area, {Type::PointerClick});
    s.Listen(city, {Type::PointerClick});
    s.Tap(s.ScreenOf({3, 0}));
    EXPECT_EQ(s.log, (Log{"city:click"})); // the badge has no handler; its parent has, the area is not asked

    s.Listen(badge, {Type::PointerClick});
    s.log.clear();
    s.Tap(s.ScreenOf({3, 0}));
    EXPECT_EQ(s.log, (Log{"badge:click"}));
}

TEST(EventSystemTest, TouchesAreTrackedOnTheirOwn) {
    PointerScene s;
    SceneObject& a = s.AddCity("a", {-2, 0});
    SceneObject& b = s.AddCity("b", {2, 0});
    s.Listen(a, {Type::BeginDrag, Type::EndDrag});
    s.Listen(b, {Type::BeginDrag, Type::EndDrag});
    EventSystem& events = *s.events;
    glm::vec2 pa = s.ScreenOf({-2, 0}), pb = s.ScreenOf({2, 0});
    s.Down(pa, 100);
    s.Down(pb, 101);
    s.Move({500, 500}, 0); // the mouse is no touch
    ASSERT_EQ(events.TouchCount(), 2);
    EXPECT_EQ(events.TouchPosition(0), pa);
    EXPECT_EQ(events.TouchPosition(1), pb);

    s.Move(pa + glm::vec2(0, 40), 100);
    // Each finger moves 40 pixels, over the threshold, so each starts a drag on its own object.
    s.Move(pb - glm::vec2(0, 40), 101);
    EXPECT_EQ(events.TouchPosition(0), pa + glm::vec2(0, 40));
    EXPECT_EQ(events.TouchPosition(1), pb - glm::vec2(0, 40));
    EXPECT_EQ(s.log, (Log{"a:begin", "b:begin"}));

    s.Up(pa, 100);
    ASSERT_EQ(events.TouchCount(), 1);
    // Touch indexes close up when a finger is lifted: finger 101 was at index 1 and is now at
    // index 0, with its last position kept. Code that holds on to a touch must use the pointer id.
    EXPECT_EQ(events.TouchPosition(0), pb - glm::vec2(0, 40));
    EXPECT_EQ(events.Pointer(100), nullptr); // a lifted finger is forgotten
    EXPECT_EQ(s.log.back(), "a:end");
    EXPECT_THROW(events.TouchPosition(1), std::invalid_argument);
    s.Up(pb, 101);
    EXPECT_EQ(events.TouchCount(), 0);
    EXPECT_EQ(s.log.back(), "b:end");
}

TEST(EventSystemTest, CancelEndsTheDragWithoutAClick) {
    PointerScene s;
    SceneObject& city = s.AddCity("city", {0, 0});
    s.Listen(city);
    glm::vec2 p = s.ScreenOf({0, 0});
    s.Down(p);
    s.Move(p + glm::vec2(40, 0));
    s.log.clear();
    s.Cancel(p + glm::vec2(40, 0));
    // A cancel still delivers up and end, so handlers that started something can finish it; the
    // click is what is missing. It also drops the hover, which is why the move further down enters
    // the city anew.
    EXPECT_EQ(s.log, (Log{"city:up", "city:end", "city:exit"}));
    s.Up(p + glm::vec2(40, 0)); // the release that follows finds nothing pressed
    s.Move(p + glm::vec2(60, 0));
    EXPECT_EQ(s.log, (Log{"city:up", "city:end", "city:exit", "city:enter"}));
}

TEST(EventSystemTest, TheEndsOfACancelledPressSaySo) {
    PointerScene s;
    SceneObject& city = s.AddCity("city", {0, 0});
    std::vector<std::string> ends;
    auto& trigger = city.AddBehaviour<EventTrigger>();
    for (PointerEventType type : {Type::PointerDown, Type::PointerUp, Type::EndDrag}) {
        // The type is captured by value because the loop variable is gone when the handler runs.
        // An entry with "!" was delivered with Cancelled set.
        trigger.Triggers.push_back({type, [&ends, type](const PointerEventData& d) {
                                        ends.push_back(std::string(test::EventName(type)) +
                                                       (d.Cancelled ? "!" : ""));
                                    }});
    }
    glm::vec2 p = s.ScreenOf({0, 0});
    s.Down(p);
    s.Move(p + glm::vec2(40, 0));
    s.Cancel(p + glm::vec2(40, 0));
    s.Tap(p); // the flag of the cancelled press is not carried into the next one
    EXPECT_EQ(ends, (std::vector<std::string>{"down", "up!", "end!", "down", "up"}));
}

TEST(EventSystemTest, DisablingTheEventSystemEndsWhatIsGoingOn) {
    PointerScene s;
    SceneObject& city = s.AddCity("city", {0, 0});
    s.Listen(city, {Type::EndDrag, Type::PointerClick});
    glm::vec2 p = s.ScreenOf({0, 0});
    s.Down(p, 100);
    s.Move(p + glm::vec2(40, 0), 100);
    s.events->SetEnabled(false);
    // Switching the system off closes the open drag at once and forgets the touch, so the later
    // release finds nothing to end and makes no click.
    EXPECT_EQ(s.log, (Log{"city:end"}));
    EXPECT_EQ(s.events->TouchCount(), 0);
    s.Up(p, 100);
    EXPECT_EQ(s.log, (Log{"city:end"}));
}

TEST(EventSystemTest, WheelScrollsThroughTheMapButNotThroughTheUi) {
    PointerScene s;
    SceneObject& city = s.AddCity("city", {0, 0});
    SceneObject& panel = s.AddPanel("panel", {200, 200});
    s.Listen(city, {Type::PointerClick});
    s.Listen(*s.catcher, {Type::Scroll});
    s.Send(PlatformEventType::Wheel, 0, s.ScreenOf({0, 0}), 1.5f);
    // The city under the pointer handles clicks but not scrolling, so the wheel goes on to the
    // catcher.
    EXPECT_EQ(s.log, (Log{"catcher:scroll"}));
    EXPECT_FLOAT_EQ(s.last.ScrollDelta, 1.5f);

    s.log.clear();
    s.Send(PlatformEventType::Wheel, 0, {200, 200}, -1.0f);
    // The panel has no scroll handler yet, and still the catcher hears nothing: UI under the
    // pointer keeps the wheel from the map whether or not it uses it.
    EXPECT_TRUE(s.log.empty());
    s.Listen(panel, {Type::Scroll});
    s.Send(PlatformEventType::Wheel, 0, {200, 200}, -1.0f);
    EXPECT_EQ(s.log, (Log{"panel:scroll"}));
}

} // namespace
} // namespace wf
