/*
 * Injects scripted input; the player's failure state decides both methods' results.
 */
#include "app/run/ScriptPlayback.h"

namespace wf {

bool ScriptPlayback::BeforeFrame(long long frame) {
    _player.InjectFor(_engine, frame, &_world);
    // Tested after injecting, so a failure skips this very frame.
    return !_player.Failed();
}

std::string ScriptPlayback::StopReason() const {
    return _player.Failed() ? "The script stopped: " + _player.Error() : std::string();
}

} // namespace wf
