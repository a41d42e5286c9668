// The kept draw order against a walk of the scenes, through a long run of random changes of the
// kinds a game makes: renderers and objects made, destroyed, switched off and on, objects moved to
// other parents, other places among their siblings and to the roots. After every change the order
// must equal the walk and the running renderers the grid files must be those of the walk that run;
// and
// the order must have been kept, not walked for.
#include "platform/render/components/RendererOrder.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/Engine.h"
#include "platform/render/components/RendererGrid.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace wf {
namespace {

TEST(RendererOrderTest, TheKeptOrderIsTheWalkedOrderThroughEveryChange) {
    Engine engine(std::make_unique<HeadlessBackend>());
    Scene& scene = engine.Scenes().ActiveScene();
    std::mt19937 random(23);
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };

    std::vector<SceneObject*> objects;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(&scene.CreateObject("root"));
    }
    for (int i = 0; i < 60; ++i) {
        SceneObject& child = objects[pick(objects.size())]->CreateChild("child");
        objects.push_back(&child);
        child.AddBehaviour<SpriteRenderer>();
    }
    ASSERT_EQ(RendererOrder::Current(engine.Scenes()), RendererOrder::Walked(engine.Scenes()));
    const int walks = RendererOrder::Walks();

    enum Change {
        AddRenderer,
        DestroyRenderer,
        AddObject,
        DestroyObject,
        Reparent,
        MoveAmongSiblings,
        ToRoot,
        ToggleRenderer,
        ToggleObject,
        Kinds
    };
    for (int step = 0; step < 400; ++step) {
        const auto change = Change(pick(Kinds));
        SCOPED_TRACE(testing::Message() << "step " << step << ", change " << int(change));
        SceneObject& o = *objects[pick(objects.size())];
        switch (change) {
        case AddRenderer:
            o.AddBehaviour<SpriteRenderer>();
            break;
        case DestroyRenderer:
            if (auto* r = o.GetBehaviour<SpriteRenderer>()) {
                r->Destroy();
            }
            break;
        case AddObject:
            objects.push_back(&o.CreateChild("new"));
            objects.back()->AddBehaviour<SpriteRenderer>();
            break;
        case DestroyObject:
            if (objects.size() > 8) {
                SceneObject::Destroy(o);
            }
            break;
        case Reparent: {
            SceneObject& parent = *objects[pick(objects.size())];
            if (!parent.GetTransform().IsChildOf(o.GetTransform())) {
                o.GetTransform().SetParent(&parent.GetTransform());
            }
            break;
        }
        case MoveAmongSiblings:
            o.GetTransform().SetSiblingIndex(int(pick(4)));
            break;
        case ToRoot:
            o.GetTransform().SetParent(nullptr);
            break;
        case ToggleRenderer:
            if (auto* r = o.GetBehaviour<SpriteRenderer>()) {
                r->SetEnabled(!r->Enabled());
            }
            break;
        case ToggleObject:
            o.SetActive(!o.ActiveSelf());
            break;
        case Kinds:
            break;
        }
        engine.RunFrame(); // destruction happens at the end of a frame
        std::erase_if(objects, [&scene](SceneObject* x) {
            const std::vector<SceneObject*> all = scene.RootObjects();
            bool found = false;
            for (SceneObject* root : all) {
                root->Walk(true, [&](const SceneObject& y) {
                    found = found || &y == x;
                    return !found;
                });
            }
            return !found;
        });
        ASSERT_FALSE(objects.empty());
        const std::vector<RendererBehaviour*> walked = RendererOrder::Walked(engine.Scenes());
        ASSERT_EQ(RendererOrder::Current(engine.Scenes()), walked);
        std::vector<RendererBehaviour*> running, walkedRunning;
        RendererGrid::ForEachNear({glm::vec2(-1e7f), glm::vec2(1e7f)}, [&running](RendererBehaviour& r) {
            if (RendererOrder::Placed(r)) {
                running.push_back(&r);
            }
        });
        RendererOrder::Sort(running);
        std::copy_if(walked.begin(), walked.end(), std::back_inserter(walkedRunning),
                     [](RendererBehaviour* r) { return r->IsActiveAndEnabled(); });
        ASSERT_EQ(running, walkedRunning);
    }
    EXPECT_EQ(RendererOrder::Walks(), walks) << "a change of one renderer or object walked the scenes";
}

} // namespace
} // namespace wf
