// Where the rate-us prompt reports how the player answered ("4 stars", "closed 2 time").
//
// Provided by the analytics service once it is built; without it the answer is stored and not
// reported.
#pragma once

#include <string>

namespace wf {

class IRateUsAnalytics {
public:
    virtual ~IRateUsAnalytics() = default;
    // The answer's text and whether the prompt came by itself (true) or from the settings.
    virtual void ReportRateUsResult(const std::string& result, bool openedFromManager) = 0;
};

} // namespace wf
