#include "platform/audio/AudioDevice.h"

#include "platform/audio/SilentAudioDevice.h"
#include "platform/loop/RunState.h"

namespace wf {

namespace {

SilentAudioDevice& SilentFallback() {
    // Its list of plays belongs to one run.
    static SilentAudioDevice fallback;
    static const RunState::Reset reset{[] { SilentFallback().ClearPlays(); }};
    return fallback;
}

} // namespace

AudioDevice& AudioDevice::Current() {
    AudioDevice* installed = Installed::Get();
    return installed ? *installed : SilentFallback();
}

} // namespace wf
