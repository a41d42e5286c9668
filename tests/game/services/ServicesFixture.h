// The player services' fixture: the two-city continent with MConfig and MData over the memory
// store, a UI manager (with no screens: its button-click signal is what the services listen to),
// and the sound and haptics devices installed for the test: a silent audio device that lists every
// clip it was asked to play, and haptics that list every request.
#pragma once

#include "framework/ui/UIManager.h"
#include "game/data/DataFixture.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/haptics/HapticsDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace wf::test {

// Haptics that remember each request: "preset LightImpact", "vibrate 10 ms at 10".
class RecordingHaptics final : public HapticsDevice {
public:
    bool Presets = true;
    std::vector<std::string> Requests;

    bool SupportsPresets() const override { return Presets; }
    void PlayPreset(HapticPreset preset) override {
        Requests.push_back("preset " + std::string(HapticPresetName(preset)));
    }
    void Vibrate(int milliseconds, int amplitude) override {
        Requests.push_back("vibrate " + std::to_string(milliseconds) + " ms at " + std::to_string(amplitude));
    }
};

class ServicesFixture : public DataFixture {
protected:
    ~ServicesFixture() override { engine.reset(); } // the devices go after the engine's sources

    // MData and the UI manager, registered.
    void StartData() {
        Start(false);
        SceneObject& ui = Make("UI");
        UIManager::Settings settings;
        settings.Config = std::make_shared<UIConfig>();
        settings.StartFaded = false;
        ui.AddBehaviour<UIManager>(settings);
        for (int i = 0; i < 30 && !Managers::Resolve<UIManager>(); ++i) {
            Frames(1);
        }
        ASSERT_NE(Managers::Resolve<UIManager>(), nullptr);
    }
    // Adds the manager T on its own object and runs frames until it has registered (or 30 frames).
    template <class T, class S> T& AddManager(S settings) {
        SceneObject& object = Make(ShortTypeName<T>());
        T& manager = object.AddBehaviour<T>(std::move(settings));
        for (int i = 0; i < 30 && !Managers::Resolve<T>(); ++i) {
            Frames(1);
        }
        return manager;
    }
    void ClickAButton() { Managers::Resolve<UIManager>()->UiButtonClicked.Execute(); }

    SilentAudioDevice audio;
    AudioDevice::Installed::Scope installedAudio{audio};
    RecordingHaptics haptics;
    HapticsDevice::Installed::Scope installedHaptics{haptics};
};

} // namespace wf::test
