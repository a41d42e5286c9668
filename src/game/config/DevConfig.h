// Developer switches: all off for players. Loaded from content/config/DevConfig.json.
#pragma once

namespace wf {

struct DevConfig {
    static constexpr const char* FileName = "DevConfig.json";

    bool EnableDevPanel = false;            // build the developer panel; keeps logging on in release
    bool SkipTutorial = false;              // the tutorial marks itself completed when it starts
    bool OpenAllCountry = false;            // loading the continent record opens everything
    bool DisableStatUpgradeButtons = false; // the gameplay window hides its stat upgrades
    bool ForceDebugLogDisable = false;      // logging off at start-up
    bool ForceDebugLogEnable = false;       // logging on at start-up; applied last, so it wins

    template <class F> void Fields(F& f) {
        f("EnableDevPanel", EnableDevPanel);
        f("SkipTutorial", SkipTutorial);
        f("OpenAllCountry", OpenAllCountry);
        f("DisableStatUpgradeButtons", DisableStatUpgradeButtons);
        f("ForceDebugLogDisable", ForceDebugLogDisable);
        f("ForceDebugLogEnable", ForceDebugLogEnable);
    }
};

} // namespace wf
