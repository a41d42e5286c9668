// Web addresses the game opens. Loaded from content/config/UrlsConfig.json.
#pragma once

#include "game/config/ConfigReference.h"

#include <string>

namespace wf {

struct UrlsConfig {
    static constexpr const char* FileName = "UrlsConfig.json";

    std::string PrivacyPolicyUrl; // opened by the privacy consent popup and the settings popup
    std::string StoreUrl;         // the game's page in the store, opened by a five-star rating

    template <class F> void Fields(F& f) {
        f("PrivacyPolicyUrl", PrivacyPolicyUrl);
        f("StoreUrl", StoreUrl);
    }

    // An empty address is a warning: the buttons would open nothing.
    void Validate(ConfigIssues& issues) const {
        if (PrivacyPolicyUrl.empty()) {
            issues.Warnings.push_back("PrivacyPolicyUrl: no address given");
        }
        if (StoreUrl.empty()) {
            issues.Warnings.push_back("StoreUrl: no address given");
        }
    }
};

} // namespace wf
