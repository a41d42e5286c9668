/*
 * Checks two users of the config records: MConfig, which registers with Managers once the records
 * it requires are there, and Curves, which takes its presets from the set installed in
 * ConfigAssets. The MConfig tests attach the manager to a switched-off object, hand it a set built
 * in memory, and then switch the object on. Curves and ConfigAssets hold state that outlives a
 * test, so their fixture clears both before and after.
 */
#include "game/config/MConfig.h"

#include "game/config/ConfigAssets.h"
#include "game/config/Curves.h"
#include "support/EngineTest.h"

namespace wf::test {
namespace {

// Holds the five records MConfig insists on. The other slots stay null, and the manager still
// registers without logging an error.
std::unique_ptr<ConfigSet> FullSet() {
    auto set = std::make_unique<ConfigSet>();
    set->Dev = std::make_unique<DevConfig>();
    set->Core = std::make_unique<CoreConfig>();
    set->Camera = std::make_unique<CameraConfig>();
    set->Visual = std::make_unique<VisualConfig>();
    set->Urls = std::make_unique<UrlsConfig>();
    return set;
}

class MConfigTest : public EngineTest {};

TEST_F(MConfigTest, EveryMissingRecordIsReportedAndTheManagerNeverRegisters) {
    using Drop = void (*)(ConfigSet&);
    // The visual record is reported as SpriteSetsConfig, so a search for its slot name will not
    // find this message.
    const std::vector<std::pair<Drop, const char*>> records = {
        {[](ConfigSet& s) { s.Dev.reset(); }, "DevConfig is not stated"},
        {[](ConfigSet& s) { s.Core.reset(); }, "CoreConfig is not stated"},
        {[](ConfigSet& s) { s.Camera.reset(); }, "CameraConfig is not stated"},
        {[](ConfigSet& s) { s.Visual.reset(); }, "SpriteSetsConfig is not stated"},
        {[](ConfigSet& s) { s.Urls.reset(); }, "UrlsConfig is not stated"},
    };
    // Each record alone, then all of them at once (every check runs, in order).
    for (size_t only = 0; only <= records.size(); ++only) {
        LogCapture capture;
        auto set = FullSet();
        std::vector<std::string> expected;
        for (size_t i = 0; i < records.size(); ++i) {
            // With five records, a pass where only is 2 drops the camera record alone, and the
            // last pass, where only is 5, drops all five.
            if (only == records.size() || i == only) {
                records[i].first(*set);
                expected.push_back("<b>[MConfig]:</b> " + std::string(records[i].second));
            }
        }
        expected.push_back("<b>[MConfig]:</b> Couldn't initialize due to errors");
        auto& obj = Make("Config");
        // Switched off first, so the manager does not start before it has its records.
        obj.SetActive(false);
        obj.AddBehaviour<MConfig>().SetRecords(*set);
        obj.SetActive(true);
        Frames(3);
        EXPECT_EQ(Managers::Resolve<MConfig>(), nullptr) << only;
        std::vector<std::string> errors;
        for (const auto& line : capture.Lines()) {
            if (line.Level == LogLevel::Error) {
                errors.push_back(line.Text);
            }
        }
        EXPECT_EQ(errors, expected) << only;
        // The object is destroyed while the set still exists, because the manager refers to the
        // set's records and does not copy them.
        SceneObject::Destroy(obj);
        Frames(1);
    }
}

TEST_F(MConfigTest, CompleteSetRegistersAndHandsOutTheRecords) {
    auto set = FullSet();
    set->Core->StartMoney = 777;
    auto& obj = Make("Config");
    obj.SetActive(false);
    auto& m = obj.AddBehaviour<MConfig>();
    m.SetRecords(*set);
    obj.SetActive(true);
    Frames(1);
    ASSERT_EQ(Managers::Resolve<MConfig>(), &m);
    // Comparing addresses shows that the caller gets the set's own record, so the set must outlive
    // the manager's use of it.
    EXPECT_EQ(&m.Core(), set->Core.get());
    EXPECT_EQ(m.Core().StartMoney, 777);
    EXPECT_EQ(&m.UrlsConfig(), set->Urls.get());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

class CurvesTest : public ::testing::Test {
protected:
    CurvesTest() {
        Log::SetStderr(false);
        Curves::Reset();
        ConfigAssets::Clear();
    }
    ~CurvesTest() override {
        Curves::Reset();
        ConfigAssets::Clear();
        Log::SetStderr(true);
    }
    LogCapture log;
};

TEST_F(CurvesTest, NoRecordIsLoggedAndTheNextRequestLooksAgain) {
    EXPECT_FALSE(Curves::EaseInOut());
    EXPECT_TRUE(
        log.Contains("[Curves]: Couldn't initialize values! No instance of CurvesConfig found in project."));

    auto set = std::make_unique<ConfigSet>();
    set->Curves = std::make_unique<CurvesConfig>();
    set->Curves->CurvePresets[CurveType::EaseInOut] = AnimationCurve::EaseInOut(0, 0, 1, 1);
    set->Curves->CurvePresets[CurveType::FastIn] = AnimationCurve::Linear(0, 0, 1, 2);
    // Moving the set hands over the pointer and leaves the record where it is, so this reference
    // stays good after Install.
    CurvesConfig& record = *set->Curves;
    ConfigAssets::Install(std::move(set));

    auto fast = Curves::FastIn();
    ASSERT_TRUE(fast);
    // The line from (0,0) to (1,2) is at 1.0 halfway. That a curve comes back at all shows the
    // earlier failure was not remembered.
    EXPECT_FLOAT_EQ(fast->Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Curves::EaseInOut()->Evaluate(0.5f), 0.5f);

    // The presets are a copy taken at first use.
    record.CurvePresets[CurveType::FastIn] = AnimationCurve::Linear(0, 0, 1, 4);
    // Reading the changed record would give 2.0 here.
    EXPECT_FLOAT_EQ(Curves::FastIn()->Evaluate(0.5f), 1.0f);
}

TEST_F(CurvesTest, MissingPresetIsLoggedByName) {
    auto set = std::make_unique<ConfigSet>();
    set->Curves = std::make_unique<CurvesConfig>();
    ConfigAssets::Install(std::move(set));
    EXPECT_FALSE(Curves::GetPreset(CurveType::SlowIn));
    EXPECT_TRUE(log.Contains("[Curves]: Preset SlowIn is not stated in config."));
    // A single error: a missing preset is not reported as a missing config too.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
} // namespace wf::test
