// The autoplayer's steps when what they act on is destroyed mid-plan (a scene load destroys the
// cities, badges and popups a plan was made on): a drag from a point of the screen to a map object
// that goes before the finger is down, mid-slide, or not at all. A step that finds the object gone
// ends the whole plan (the steps after it, a later plan's too, are dropped) and lifts the finger where
// it last was, without reading the freed object (the sanitizer tree would report a read through a
// raw pointer); a plan whose object stays runs to its lift over the object.
#include "game/autoplay/steps/StepQueue.h"

#include "game/autoplay/AutoplayNotes.h"
#include "game/autoplay/PlayerView.h"
#include "game/autoplay/steps/Finger.h"
#include "game/autoplay/steps/PointerStep.h"
#include "game/autoplay/steps/WaitStep.h"
#include "platform/loop/DragPath.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <vector>

namespace wf::test {
namespace {

class StepQueueTest : public EngineTest {
protected:
    StepQueueTest() {
        SceneObject& camera = Make("MapCamera");
        camera.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera.AddBehaviour<CameraBehaviour>();
        sent = engine->PlatformEvents().Subscribe([this](const PlatformEvent& e) {
            if (e.PointerId == Finger::Id) {
                events.push_back(e);
            }
        });
        Frames(1);
    }
    // The autoplayer's frame: a step, then the frame that plays what it sent.
    StepEnd Step() {
        const StepEnd end = queue.Advance(context);
        Frames(1);
        return end;
    }

    TempFolder folder;
    AutoplayNotes notes{(folder.Path() / "autoplay.csv").string()};
    Finger finger{*engine};
    StepQueue queue;
    StepContext context{*engine, finger, queue, notes};
    std::vector<PlatformEvent> events;
    Subscription sent;
};

TEST_F(StepQueueTest, APlanWhoseMapObjectIsDestroyedEndsWithTheFingerLiftedWhereItWas) {
    constexpr int Steps = 1 + DragPath::StepsPerLeg + 1; // down, the moves, up
    struct Case {
        const char* name;
        int destroyedAfter; // steps run before the badge goes; -1: it stays
    };
    const Case cases[] = {
        {"before the first move", 1}, {"mid-slide", 5}, {"on the last move", Steps - 1}, {"never", -1}};
    const glm::vec2 start{300.0f, 900.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& target = Make("Badge");
        target.GetTransform().SetLocalPosition({2.0f, 3.0f, 0.0f});
        const glm::vec2 over = PlayerView::ScreenOf(target);
        events.clear();
        PointerStep::Drag(queue, ScreenSpot::Point(start), ScreenSpot::OnMap(target));
        queue.Then<WaitStep>(0); // a later plan's step
        std::vector<StepEnd> ends;
        while (!queue.Empty() && ends.size() < Steps + 1) {
            if (int(ends.size()) == c.destroyedAfter) {
                SceneObject::Destroy(target);
                Frames(1); // destroyed at the end of this frame
            }
            ends.push_back(Step());
        }
        EXPECT_TRUE(queue.Empty());
        EXPECT_FALSE(finger.Down());
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().Type, PlatformEventType::PointerUp);
        if (c.destroyedAfter < 0) {
            ASSERT_EQ(ends.size(), size_t(Steps + 1));
            EXPECT_EQ(ends[Steps - 1], StepEnd::Done);
            EXPECT_EQ(events.size(), size_t(Steps));
            EXPECT_EQ(events.back().Position, over);
            continue;
        }
        // The step after the badge went ended the plan; the lift is where the last event was sent.
        ASSERT_EQ(ends.size(), size_t(c.destroyedAfter + 1));
        EXPECT_EQ(ends.back(), StepEnd::Gone);
        ASSERT_EQ(events.size(), size_t(c.destroyedAfter + 1));
        EXPECT_EQ(events.back().Position, events[events.size() - 2].Position);
    }
}

} // namespace
} // namespace wf::test
