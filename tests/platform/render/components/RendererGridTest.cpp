// The renderers' grid against a look at every renderer, through a long run of random changes of the
// kinds a map makes: objects moved, scaled, given new parents or destroyed, sprites resized and
// pivoted, lines given new points and widths, renderers and objects switched off and on, members
// of a sprite layer moved. After every change, for views all over the world, the renderers the grid
// names that pass the exact test must be exactly those of a walk of the scenes that run and touch
// the view (or cannot say where they draw), each named once however many cells it spans.
#include "platform/render/components/RendererGrid.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/Engine.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/RendererOrder.h"
#include "platform/render/components/SpriteLayerRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace wf {
namespace {

bool InView(const RendererBehaviour& r, const ViewRect& view) {
    ViewRect bounds;
    return !r.WorldBounds(bounds) || bounds.Overlaps(view);
}

// What a look at every renderer finds, and what the grid finds (with how often it named each).
void Compare(Engine& engine, const ViewRect& view) {
    RendererOrder::Current(engine.Scenes());
    std::vector<RendererBehaviour*> expected;
    for (RendererBehaviour* r : RendererOrder::Walked(engine.Scenes())) {
        if (r->IsActiveAndEnabled() && InView(*r, view)) {
            expected.push_back(r);
        }
    }
    std::map<RendererBehaviour*, int> named;
    RendererGrid::ForEachNear(view, [&](RendererBehaviour& r) { ++named[&r]; });
    std::vector<RendererBehaviour*> found;
    for (const auto& [r, times] : named) {
        ASSERT_EQ(times, 1) << "a renderer named more than once in one look";
        if (RendererOrder::Placed(*r) && InView(*r, view)) {
            found.push_back(r);
        }
    }
    RendererOrder::Sort(found);
    ASSERT_EQ(found, expected) << "view " << view.Min.x << "," << view.Min.y << " .. " << view.Max.x << ","
                               << view.Max.y;
}

TEST(RendererGridTest, FindsWhatALookAtEveryRendererFindsThroughEveryChange) {
    Engine engine(std::make_unique<HeadlessBackend>());
    Scene& scene = engine.Scenes().ActiveScene();
    std::mt19937 random(5);
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    auto anywhere = [&random](float reach) {
        return std::uniform_real_distribution<float>(-reach, reach)(random);
    };
    auto somewhere = [&] { return glm::vec3(anywhere(60.0f), anywhere(60.0f), 0.0f); };

    std::vector<WeakRef<SceneObject>> objects;
    for (int i = 0; i < 4; ++i) {
        objects.emplace_back(&scene.CreateObject("root"));
    }
    for (int i = 0; i < 40; ++i) {
        SceneObject& child = objects[pick(objects.size())]->CreateChild("sprite");
        child.GetTransform().SetLocalPosition(somewhere());
        objects.emplace_back(&child);
        child.AddBehaviour<SpriteRenderer>();
    }
    // A line across many cells, one in the object's space, and a sprite layer of six members.
    auto& line = scene.CreateObject("line").AddBehaviour<LineRenderer>();
    const glm::vec3 across[] = {{-70.0f, -3.0f, 0.0f}, {70.0f, 5.0f, 0.0f}};
    line.SetPositions(across);
    SceneObject& localLineObject = scene.CreateObject("localLine");
    WeakRef<LineRenderer> localLine(&localLineObject.AddBehaviour<LineRenderer>());
    localLine->SetUseWorldSpace(false);
    localLine->SetPositions(across);
    objects.emplace_back(&localLineObject);
    SceneObject& layerObject = scene.CreateObject("layer");
    auto& layer = layerObject.AddBehaviour<SpriteLayerRenderer>();
    std::vector<SceneObject*> members;
    for (int i = 0; i < 6; ++i) {
        SceneObject& member = layerObject.CreateChild("member");
        member.GetTransform().SetLocalPosition(somewhere());
        layer.Add(member.AddBehaviour<SpriteRenderer>());
        members.push_back(&member);
    }

    enum Change {
        Move,
        Scale,
        Resize,
        Pivot,
        Reparent,
        ToRoot,
        DestroyObject,
        AddObject,
        ToggleRenderer,
        ToggleObject,
        NewLinePoints,
        LineWidth,
        MoveMember,
        ToggleMember,
        Kinds
    };
    for (int step = 0; step < 300; ++step) {
        const auto change = Change(pick(Kinds));
        SCOPED_TRACE(testing::Message() << "step " << step << ", change " << int(change));
        SceneObject& o = *objects[pick(objects.size())].Get();
        // The object-space line goes if an object above it is destroyed.
        LineRenderer& someLine = pick(2) == 0 || !localLine ? line : *localLine.Get();
        auto* sprite = o.GetBehaviour<SpriteRenderer>();
        switch (change) {
        case Move:
            o.GetTransform().SetLocalPosition(somewhere());
            break;
        case Scale:
            o.GetTransform().SetLocalScale(glm::vec3(0.2f + std::abs(anywhere(4.0f))));
            break;
        case Resize:
            if (sprite) {
                // Now and then wider than the grid files in cells.
                const float size = pick(8) == 0 ? 900.0f : 0.5f + std::abs(anywhere(30.0f));
                sprite->SetSize({size, 0.5f + std::abs(anywhere(20.0f))});
            }
            break;
        case Pivot:
            if (sprite) {
                sprite->SetPivot({anywhere(3.0f), anywhere(3.0f)});
            }
            break;
        case Reparent: {
            SceneObject& parent = *objects[pick(objects.size())].Get();
            if (!parent.GetTransform().IsChildOf(o.GetTransform())) {
                o.GetTransform().SetParent(&parent.GetTransform(), pick(2) == 0);
            }
            break;
        }
        case ToRoot:
            o.GetTransform().SetParent(nullptr, pick(2) == 0);
            break;
        case DestroyObject:
            if (objects.size() > 12) {
                SceneObject::Destroy(o);
            }
            break;
        case AddObject: {
            SceneObject& child = o.CreateChild("new");
            child.GetTransform().SetLocalPosition(somewhere());
            child.AddBehaviour<SpriteRenderer>();
            objects.emplace_back(&child);
            break;
        }
        case ToggleRenderer:
            if (sprite) {
                sprite->SetEnabled(!sprite->Enabled());
            }
            break;
        case ToggleObject:
            o.SetActive(!o.ActiveSelf());
            break;
        case NewLinePoints: {
            const glm::vec3 points[] = {somewhere(), somewhere(), somewhere()};
            someLine.SetPositions(points);
            break;
        }
        case LineWidth:
            someLine.SetWidth(std::abs(anywhere(12.0f)));
            break;
        case MoveMember:
            members[pick(members.size())]->GetTransform().SetLocalPosition(somewhere());
            break;
        case ToggleMember: {
            SceneObject& member = *members[pick(members.size())];
            member.SetActive(!member.ActiveSelf());
            break;
        }
        case Kinds:
            break;
        }
        engine.RunFrame(); // destruction happens at the end of a frame
        std::erase_if(objects, [](const WeakRef<SceneObject>& x) { return !x; });
        for (int look = 0; look < 4; ++look) {
            const glm::vec2 centre(anywhere(90.0f), anywhere(90.0f));
            const glm::vec2 half(0.5f + std::abs(anywhere(25.0f)), 0.5f + std::abs(anywhere(25.0f)));
            Compare(engine, {centre - half, centre + half});
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    // A view over the whole world and past it is one look too.
    Compare(engine, {glm::vec2(-1e7f), glm::vec2(1e7f)});

    // The layer goes before its members, which then move and go: nothing is filed for it.
    layer.Destroy();
    engine.RunFrame();
    members[0]->GetTransform().SetLocalPosition(somewhere());
    Compare(engine, {glm::vec2(-1e7f), glm::vec2(1e7f)});
    SceneObject::Destroy(layerObject);
    engine.RunFrame();
    Compare(engine, {glm::vec2(-1e7f), glm::vec2(1e7f)});
}

} // namespace
} // namespace wf
