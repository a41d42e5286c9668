// The machine's sound output: it makes the sources the game plays through.
//
// The program installs the device it opened (AudioDevice::Installed::Scope: the SDL mixer of a
// windowed run); with none installed, Current() is a built-in SilentAudioDevice, so a headless run
// opens no audio device and nothing fails.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/InstalledService.h"

#include <memory>

namespace wf {

class AudioDevice {
public:
    using Installed = InstalledService<AudioDevice>;

    virtual ~AudioDevice() = default;

    // The installed device, else the built-in silent one.
    static AudioDevice& Current();

    // A new source (owned by the caller; it must not outlive the device), or null when the device
    // has no voice left for one.
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;
};

} // namespace wf
