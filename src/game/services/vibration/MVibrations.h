// MVibrations: plays the short vibrations the vibration record describes, by kind: the device's
// preset where its haptics have presets, else a plain timed vibration; and the button vibration
// on every UI button click. It provides IVibration, through which the map's road building and
// unlock buttons ask for theirs.
//
// Follows the player's vibration switch (MData.VibrationEnabled): while it is off nothing is
// requested of the device. Owns its copy of the vibration record and the time of the last plain
// request; plays on HapticsDevice::Current(). A missing record stops its registration.
#pragma once

#include "framework/core/Manager.h"
#include "game/config/VibrationsConfig.h"
#include "game/ports/IVibration.h"
#include "platform/reactive/ObservableValue.h"

#include <optional>

namespace wf {

class MData;
class UIManager;

struct MVibrationsSettings {
    std::optional<wf::VibrationsConfig> VibrationsConfig;
    bool EnableLog = false; // "Played <Kind> vibration" for every request that gets through
};

class MVibrations final : public Manager<MVibrations, IVibration> {
public:
    // A plain default vibration this soon after the last request is dropped, so a quick run of
    // snaps reads as one buzz, not a rattle.
    static constexpr double DefaultVibrationGap = 0.011;
    static constexpr int DefaultVibrationMilliseconds = 10;
    static constexpr int DefaultVibrationAmplitude = 10;

    explicit MVibrations(MVibrationsSettings settings = {});

    ObservableValue<bool> VibrationsEnabled{false};

    // The kind's vibration, while vibration is on; a kind without an entry logs "<Kind> vibration
    // is missing".
    void PlayVibration(VibrationsTypes type);
    void Play(VibrationsTypes kind) override { PlayVibration(kind); }

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    MVibrationsSettings _settings;
    double _lastVibrationStartTime = -1.0e9;
    MData* _mData = nullptr;
    UIManager* _uiManager = nullptr;
};

} // namespace wf
