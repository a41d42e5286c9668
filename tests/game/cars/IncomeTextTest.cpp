#include "game/app/pools/MPool.h"
#include "game/cars/LCIncomeText.h"
#include "game/cars/LSIncomeText.h"
#include "game/cars/MIncomeText.h"
#include "game/cars/MSimWorld.h"
#include "platform/loop/Time.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "support/EngineTest.h"

#include <glm/gtc/epsilon.hpp>
#include <set>
#include <utility>
#include <vector>

namespace wf::test {
namespace {

// True when each component differs by less than 1e-4, which absorbs the rounding of summed frame
// times.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// The pools, the labels' manager and the car world with the label pass, made in the scene's
// order; a label is followed through its record and its pooled object.
class IncomeTextTest : public EngineTest {
protected:
    IncomeTextTest() { MIncomeText::RegisterTemplate(nullptr, 0); }

    void Start() {
        // As in a scene load, the managers wake inside a frame that has begun.
        Frames(1);
        SceneObject& managers = Make("Managers");
        // Kept inactive while the children are built, so that nothing wakes before the pools are
        // set and the siblings exist.
        managers.SetActive(false);
        SceneObject& poolObject = managers.CreateChild("MPool");
        auto& mainPool = poolObject.CreateChild("MainPool").AddBehaviour<ObjectPool>();
        pool = &poolObject.CreateChild("IncomeTextPool").AddBehaviour<ObjectPool>();
        poolObject.AddBehaviour<MPool>().SetPools(&mainPool, nullptr, pool);
        labels = &managers.CreateChild("MIncomeText").AddBehaviour<MIncomeText>(settings);
        MSimWorldSystems systems;
        systems.IncomeText = std::make_unique<LSIncomeText>();
        simWorld = &managers.CreateChild("MSimWorld").AddBehaviour<MSimWorld>(std::move(systems));
        managers.SetActive(true);
        // The manager may need some frames before it can be resolved; the loop gives it at most
        // 30, and the assertion below reports a failure to appear.
        for (int i = 0; i < 30 && Managers::Resolve<MIncomeText>() == nullptr; ++i) {
            Frames(1);
        }
        ASSERT_EQ(Managers::Resolve<MIncomeText>(), labels);
    }

    std::span<LCIncomeText> Records() { return simWorld->World().Pool<LCIncomeText>().Components(); }
    // Spawns a label through the limit and returns its object (null when none was spawned).
    SceneObject* Spawn(const glm::vec3& at, double amount = 12.0) {
        const std::size_t before = Records().size();
        labels->SpawnIncomeText(at, amount);
        return Records().size() > before ? Records().back().TextT.Get() : nullptr;
    }
    // Frames until the object is back in the pool (at most `limit`); how many it took.
    int FramesUntilReturned(SceneObject& label, int limit = 600) {
        int frames = 0;
        while (frames < limit && pool->IsSpawned(label.GetTransform())) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    MIncomeTextSettings settings;
    ObjectPool* pool = nullptr;
    MIncomeText* labels = nullptr;
    MSimWorld* simWorld = nullptr;
};

TEST_F(IncomeTextTest, AtTheLimitNoLabelShowsUntilOneEnds) {
    settings.MaxSpawnedTextCount = 2;
    Start();
    SceneObject* first = Spawn({0.0f, 0.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    // Spacing the two spawns half a second apart makes the first label end while the second is
    // still alive, so exactly one place comes free.
    Seconds(0.5);
    ASSERT_NE(Spawn({1.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(Spawn({2.0f, 0.0f, 0.0f}), nullptr) << "a third label while two are alive";
    EXPECT_EQ(labels->CurrentSpawnedTextCount, 2);
    EXPECT_EQ(pool->SpawnedCount(), 2);

    FramesUntilReturned(*first);
    EXPECT_EQ(labels->CurrentSpawnedTextCount, 1);
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_NE(Spawn({3.0f, 0.0f, 0.0f}), nullptr) << "a free place after one label ended";
    EXPECT_EQ(labels->CurrentSpawnedTextCount, 2);
}

TEST_F(IncomeTextTest, ALabelRisesFromAboveTheArrivalToHalfAUnitHigherInItsLifetime) {
    settings.SpawnPosOffset = {0.25f, 0.4f};
    Start();
    SceneObject* label = Spawn({3.0f, -2.0f, -0.1f});
    ASSERT_NE(label, nullptr);
    // The offset gives x = 3 + 0.25 and y = -2 + 0.4; z moves from -0.1 to -7.1, 7 units lower
    // than the arrival.
    const glm::vec3 start(3.25f, -1.6f, -7.1f);
    EXPECT_TRUE(Near(label->GetTransform().Position(), start));

    // 0.55 s is 33 frames, half of the 1.1 s lifetime, so half of the 0.5 rise is expected. Those
    // 33 frames are added to the total below.
    Seconds(0.55);
    const glm::vec3 halfway = label->GetTransform().Position();
    EXPECT_NEAR(halfway.y, start.y + 0.25f, 0.01f);
    EXPECT_TRUE(pool->IsSpawned(label->GetTransform()));

    // 1.1 s is 66 frames; the sum of the frame times may land a hair below 1.1, never a frame late.
    const int total = 33 + FramesUntilReturned(*label);
    EXPECT_GE(total, 66);
    EXPECT_LE(total, 67);
    EXPECT_TRUE(Near(label->GetTransform().Position(), start + glm::vec3(0.0f, 0.5f, 0.0f)));
    EXPECT_EQ(labels->CurrentSpawnedTextCount, 0);
    EXPECT_TRUE(Records().empty());
    // The label's entity must go too, not just its record.
    EXPECT_EQ(simWorld->World().EntityCount(), 0u);
}

TEST_F(IncomeTextTest, InTheLastFrameTheLabelStaysAtItsEndWhileTheCurvesReadPastOne) {
    // 16 frames of 1/60 s make t = 16 / 15.6 = 1.026 in the last one.
    settings.TextShowDuration = 0.26f;
    // The curves run to time 2 so that reading past one is visible: at t = 1.026 the scale is
    // 2.026 and the alpha -0.026, where a clamped t would give 2 and 0.
    settings.TextPopupSizeCurve = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f);   // 1 + t
    settings.TextPopupAlphaCurve = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, -1.0f); // 1 - t
    // A tinted label: its colour keeps while only the alpha follows the curve.
    TemplateRegistry::Register(std::string(MIncomeText::TemplateName), [](SceneObject& root) {
        root.CreateChild("Sprite").AddBehaviour<SpriteRenderer>().Color = {0.2f, 0.8f, 0.3f, 0.9f};
    });
    Start();
    SceneObject* label = Spawn({0.0f, 0.0f, 0.0f});
    ASSERT_NE(label, nullptr);
    // Copied now, because the record is gone by the time the end position is compared.
    const glm::vec3 finish = Records().back().FinishPos;
    auto* sprite = label->GetTransform().GetChild(0).Object().GetBehaviour<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);

    // 15 frames make 0.25 s, still short of 0.26; the sixteenth reaches 0.267 and ends the label.
    Frames(15);
    ASSERT_TRUE(pool->IsSpawned(label->GetTransform()));
    Frames(1);
    ASSERT_FALSE(pool->IsSpawned(label->GetTransform()));
    const float t = 16.0f / 60.0f / 0.26f;
    // The returned object keeps the state of its last frame, so it can still be read here.
    EXPECT_TRUE(Near(label->GetTransform().Position(), finish));
    EXPECT_NEAR(label->GetTransform().LocalScale().x, 1.0f + t, 1e-3f);
    EXPECT_NEAR(sprite->Color.a, 1.0f - t, 1e-3f);
    EXPECT_TRUE(Near(glm::vec3(sprite->Color), {0.2f, 0.8f, 0.3f}));
}

TEST_F(IncomeTextTest, LabelsHoldStillWhileTheGameIsPaused) {
    Start();
    SceneObject* label = Spawn({0.0f, 0.0f, 0.0f});
    ASSERT_NE(label, nullptr);
    Seconds(0.3);
    const glm::vec3 at = label->GetTransform().Position();
    Time::SetTimeScale(0.0f);
    // Longer than the whole 1.1 s lifetime, so a label running on unscaled time would have been
    // returned by now.
    Seconds(2.0);
    EXPECT_TRUE(pool->IsSpawned(label->GetTransform()));
    EXPECT_TRUE(Near(label->GetTransform().Position(), at));
    Time::SetTimeScale(1.0f);
    // Only 0.6 s of scaled time has passed in total, so the label is still alive and rising.
    Seconds(0.3);
    EXPECT_GT(label->GetTransform().Position().y, at.y + 0.05f);
}

TEST_F(IncomeTextTest, SpawningReusesReturnedLabelsAndStartsThemAfresh) {
    Start();
    std::set<SceneObject*> made;
    for (int i = 0; i < 3; ++i) {
        made.insert(Spawn({float(i), 0.0f, 0.0f}));
    }
    // Outlasts the 1.1 s lifetime, so all three labels are back in the pool.
    Seconds(1.2);
    ASSERT_EQ(pool->KeptCount(*TemplateRegistry::Find(std::string(MIncomeText::TemplateName))), 3);
    const std::size_t objects = pool->GetTransform().ChildCount();

    std::set<SceneObject*> reused;
    for (int i = 0; i < 3; ++i) {
        reused.insert(Spawn({5.0f, float(i), 0.0f}));
    }
    // Compared as sets, since the order in which the pool hands objects out does not matter.
    EXPECT_EQ(reused, made) << "a new label object while returned ones were free";
    EXPECT_EQ(pool->GetTransform().ChildCount(), objects);
    // A reused label shows at its new start at once, not where its last life ended.
    for (const LCIncomeText& record : Records()) {
        EXPECT_TRUE(Near(record.TextT->GetTransform().Position(), record.StartPos));
    }
}

TEST_F(IncomeTextTest, ALabelDestroyedUnderItsRecordIsUncountedAndDropped) {
    Start();
    SceneObject* label = Spawn({0.0f, 0.0f, 0.0f});
    ASSERT_NE(label, nullptr);
    SceneObject::Destroy(*label);
    // Two frames let the destruction take effect and the label pass then meet a record whose
    // object is gone.
    Frames(2);
    EXPECT_EQ(labels->CurrentSpawnedTextCount, 0);
    EXPECT_TRUE(Records().empty());
    EXPECT_NE(Spawn({0.0f, 0.0f, 0.0f}), nullptr);
}

TEST_F(IncomeTextTest, WhenTheCarWorldGoesItsLabelsGoBackToThePool) {
    Start();
    SceneObject* label = Spawn({0.0f, 0.0f, 0.0f});
    ASSERT_NE(label, nullptr);
    // No frame runs after this, so the labels must be given back during the switch-off itself.
    simWorld->Object().SetActive(false);
    EXPECT_EQ(labels->CurrentSpawnedTextCount, 0);
    EXPECT_FALSE(pool->IsSpawned(label->GetTransform()));
}

// With the amount switched on, a pooled label writes each new trip's pay over the last one's and
// fades it with its sprite; the design's plain tag has nothing to write on.
TEST_F(IncomeTextTest, ALabelWithItsAmountWritesEachTripsPayAndFadesItWithTheSprite) {
    MIncomeText::RegisterTemplate(nullptr, 0, true);
    settings.MaxSpawnedTextCount = 1;
    Start();
    for (const auto& [paid, text] :
         {std::pair{66.4, "+66"}, std::pair{1234.0, "+1.2k"}, std::pair{2.5e6, "+2.5m"}}) {
        SceneObject* label = Spawn({0.0f, 0.0f, 0.0f}, paid);
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->GetTransform().ChildCount(), 2);
        auto* amount = label->GetTransform().GetChild(1).Object().GetBehaviour<TextRenderer>();
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->Text(), text);
        Seconds(0.9); // past the opaque half of its life
        const float spriteAlpha =
            label->GetTransform().GetChild(0).Object().GetBehaviour<SpriteRenderer>()->Color.a;
        EXPECT_LT(spriteAlpha, 0.9f);
        EXPECT_FLOAT_EQ(amount->Color.a, spriteAlpha);
        FramesUntilReturned(*label);
    }
}

TEST_F(IncomeTextTest, WithTheAmountSwitchedOffTheLabelIsThePlainTag) {
    Start();
    SceneObject* label = Spawn({0.0f, 0.0f, 0.0f}, 66.0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTransform().ChildCount(), 1);
    EXPECT_EQ(Records().back().Amount.Get(), nullptr);
}

} // namespace
} // namespace wf::test
