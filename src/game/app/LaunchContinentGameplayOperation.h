// Launches a continent: shows the gameplay window and brings the camera to the area the player
// opened last. Completes once the camera move has started.
#pragma once

#include "framework/core/OperationBase.h"

namespace wf {

class CContinent;

struct LaunchContinentGameplayOperationArgs {
    CContinent* Continent = nullptr;
};

class LaunchContinentGameplayOperation : public OperationBase<LaunchContinentGameplayOperationArgs> {
public:
    static constexpr float CameraSize = 7.0f;
    static constexpr float MoveSeconds = 3.5f;

    AsyncTask<> Run(LaunchContinentGameplayOperationArgs args) override;
    using OperationBase<LaunchContinentGameplayOperationArgs>::Run;
};

// Leaves the continent for the selection of continents: saves its record.
class OpenContinentSelectionModeOperation : public OperationBase<> {
public:
    AsyncTask<> Run() override;
    using OperationBase<>::Run;
};

} // namespace wf
