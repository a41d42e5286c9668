// The game launch: once the player data is there, finds the start continent, launches it and
// fades the screen in.
#pragma once

#include "framework/core/OperationBase.h"

namespace wf {

class OnGameLaunchOperation : public OperationBase<> {
public:
    AsyncTask<> Run() override;
    using OperationBase<>::Run;
};

} // namespace wf
