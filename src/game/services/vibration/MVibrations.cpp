/*
 * Turns a vibration kind into a request to the current haptics device, using the parameters the
 * configured table holds for it. Initialization needs that table and both managers; after it two
 * subscriptions drive the class, one copying the player's switch into VibrationsEnabled, the other
 * sending UI clicks to PlayVibration. The switch starts off, so requests end silently until the
 * first subscription turns it on.
 */
#include "game/services/vibration/MVibrations.h"

#include "framework/ui/UIManager.h"
#include "game/data/MData.h"
#include "platform/haptics/HapticsDevice.h"
#include "platform/loop/Time.h"

#include <fmt/format.h>

namespace wf {

MVibrations::MVibrations(MVibrationsSettings settings) : _settings(std::move(settings)) {}

AsyncTask<> MVibrations::ManagerInitialization() {
    if (!_settings.VibrationsConfig) {
        LogError("VibrationsConfig is not stated");
        LogError("Couldn't initialize due to errors");
        AbortRegistration();
        co_return;
    }
    const bool found = co_await Managers::ResolveAllAsync(*this, "nothing vibrates", _mData, _uiManager);
    if (!found) {
        AbortRegistration();
        co_return;
    }
    LifetimeDisposables.Add(
        _mData->VibrationEnabled.Subscribe([this](const bool& on) { VibrationsEnabled.SetValue(on); }));
    LifetimeDisposables.Add(
        _uiManager->UiButtonClicked.Subscribe([this] { PlayVibration(VibrationsTypes::UIButtonClick); }));
}

void MVibrations::PlayVibration(VibrationsTypes type) {
    if (!VibrationsEnabled.Value()) {
        return;
    }
    // The optional is read unchecked: VibrationsEnabled starts false and this class raises it only
    // after ManagerInitialization has found the table.
    const auto& entries = _settings.VibrationsConfig->Vibrations;
    auto entry = entries.find(type);
    if (entry == entries.end()) {
        LogError(fmt::format("{} vibration is missing", EnumName(type)));
        return;
    }
    const VibrationParameters& v = entry->second;
    HapticsDevice& haptics = HapticsDevice::Current();
    if (haptics.SupportsPresets()) {
        haptics.PlayPreset(v.HapticType);
    } else {
        const double now = Time::TimeSinceStart();
        // A custom entry skips the gap test but still moves the time, so it holds back a default
        // one right after it. With default requests at 0, 8 and 16 ms the last two are both
        // dropped, each coming 8 ms after the one before.
        if (v.UseCustom) {
            haptics.Vibrate(v.Duration, v.Strength);
        } else if (now - _lastVibrationStartTime > DefaultVibrationGap) {
            haptics.Vibrate(DefaultVibrationMilliseconds, DefaultVibrationAmplitude);
        }
        _lastVibrationStartTime = now; // also when skipped: a steady run of requests stays one buzz
    }
    if (_settings.EnableLog) {
        Log(fmt::format("Played {} vibration", EnumName(type)));
    }
}

} // namespace wf
