// Where the player's privacy consent stands in this run: not decided yet, given (by the player,
// before, or because consent does not apply where they are), or refused (now or before).
#pragma once

namespace wf {

enum class ConsentState { Pending, Granted, Refused };

} // namespace wf
