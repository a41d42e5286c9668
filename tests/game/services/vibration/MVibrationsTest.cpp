// MVibrations on recording haptics: the player's switch, presets where the device has them, the
// plain vibration's custom values and its 11 ms gap (which every request moves), the missing entry,
// the button vibration on every UI click, IVibration for the map, and the Vibrations facade.
#include "game/services/vibration/MVibrations.h"

#include "game/services/ServicesFixture.h"
#include "game/services/vibration/Vibrations.h"

namespace wf::test {
namespace {

class MVibrationsTest : public ServicesFixture {
protected:
    // The flag in each entry decides whether its last two numbers count. CitySnap has it set and
    // vibrates 30 ms at 90 on a device without presets; UIButtonClick does not, so its 20 and 60
    // go unused and it gets the plain 10 ms at 10. RoadDrag is left out for the missing-entry
    // test.
    static MVibrationsSettings Settings() {
        VibrationsConfig record;
        record.Vibrations[VibrationsTypes::UIButtonClick] = {HapticPreset::Selection, false, 20, 60};
        record.Vibrations[VibrationsTypes::CitySnap] = {HapticPreset::LightImpact, true, 30, 90};
        MVibrationsSettings settings;
        settings.VibrationsConfig = record;
        settings.EnableLog = true;
        return settings;
    }
    MVibrations& StartVibrations(bool switchedOn = true) {
        // Has to come before StartData, since the switch is read from the store when MData loads.
        store.SetInt("VibrationEnabled", switchedOn ? 1 : 0);
        StartData();
        MVibrations& vibrations = AddManager<MVibrations>(Settings());
        EXPECT_EQ(Managers::Resolve<MVibrations>(), &vibrations);
        return vibrations;
    }
    using Requests = std::vector<std::string>;
};

TEST_F(MVibrationsTest, SwitchedOffNothingVibratesAndSwitchedOnEachKindPlaysItsPreset) {
    MVibrations& vibrations = StartVibrations(false);
    vibrations.PlayVibration(VibrationsTypes::CitySnap);
    ClickAButton();
    Vibrations::PlayVibration(VibrationsTypes::UIButtonClick);
    // Covers three ways in: the manager's own method, a UI click and the facade.
    EXPECT_TRUE(haptics.Requests.empty());

    // Changed while the manager runs, so it must follow the value live and not just read it at
    // start.
    mData->VibrationEnabled.SetValue(true);
    vibrations.PlayVibration(VibrationsTypes::CitySnap);
    ClickAButton();
    EXPECT_EQ(haptics.Requests, (Requests{"preset LightImpact", "preset Selection"}));
    EXPECT_TRUE(log.Contains("Played CitySnap vibration"));
    EXPECT_TRUE(log.Contains("Played UIButtonClick vibration"));
}

TEST_F(MVibrationsTest, TheMapReachesItThroughIVibration) {
    StartVibrations();
    IVibration* port = Managers::Resolve<IVibration>();
    ASSERT_NE(port, nullptr);
    // Same preset as a direct PlayVibration call, so the interface leads to the same manager and
    // the same record.
    port->Play(VibrationsTypes::CitySnap);
    EXPECT_EQ(haptics.Requests, (Requests{"preset LightImpact"}));
}

TEST_F(MVibrationsTest, WithoutPresetsACustomKindPlaysItsOwnDurationAndStrength) {
    haptics.Presets = false;
    MVibrations& vibrations = StartVibrations();
    vibrations.PlayVibration(VibrationsTypes::CitySnap);
    // Requested in the same frame, with no time in between, yet it still plays: the gap applies to
    // plain vibrations only.
    vibrations.PlayVibration(VibrationsTypes::CitySnap); // custom ones are never dropped
    EXPECT_EQ(haptics.Requests, (Requests{"vibrate 30 ms at 90", "vibrate 30 ms at 90"}));
}

TEST_F(MVibrationsTest, PlainRequestsCloserThanTheGapAreDroppedAndEachMovesTheMark) {
    haptics.Presets = false;
    MVibrations& vibrations = StartVibrations();
    // Frames of 5 ms put the four requests at 0, 5, 10 and 25 ms. The second and third come 5 ms
    // after the one before and are dropped; the last comes 15 ms after, beyond the 11 ms gap, and
    // plays.
    backend->SetFrameSeconds(0.005);
    Frames(1);
    vibrations.PlayVibration(VibrationsTypes::UIButtonClick);
    Frames(1); // 5 ms later: dropped
    vibrations.PlayVibration(VibrationsTypes::UIButtonClick);
    Frames(1); // 5 ms after the dropped one, 10 ms after the played one: dropped too
    vibrations.PlayVibration(VibrationsTypes::UIButtonClick);
    Frames(3); // 15 ms of quiet
    vibrations.PlayVibration(VibrationsTypes::UIButtonClick);
    EXPECT_EQ(haptics.Requests, (Requests{"vibrate 10 ms at 10", "vibrate 10 ms at 10"}));
}

TEST_F(MVibrationsTest, AKindWithoutAnEntryLogsItsName) {
    MVibrations& vibrations = StartVibrations();
    vibrations.PlayVibration(VibrationsTypes::RoadDrag);
    EXPECT_TRUE(log.Contains("RoadDrag vibration is missing"));
    EXPECT_TRUE(haptics.Requests.empty());
}

TEST_F(MVibrationsTest, TheFacadeBeforeTheManagerHasRegisteredOnlyLogs) {
    // MData and the UI run but MVibrations is never added, so the facade has no manager to pass
    // the request to.
    StartData();
    Vibrations::PlayVibration(VibrationsTypes::CitySnap);
    EXPECT_TRUE(log.Contains("[MVibration]: Action failed. Vibration Manager is not initialized yet."));
    EXPECT_TRUE(haptics.Requests.empty());
}

TEST_F(MVibrationsTest, WithoutItsRecordTheManagerDoesNotRegister) {
    StartData();
    AddManager<MVibrations>(MVibrationsSettings{});
    EXPECT_EQ(Managers::Resolve<MVibrations>(), nullptr);
    // The interface must be absent too, or the map would find a vibration service that never
    // started.
    EXPECT_EQ(Managers::Resolve<IVibration>(), nullptr);
    EXPECT_TRUE(log.Contains("VibrationsConfig is not stated"));
}

} // namespace
} // namespace wf::test
