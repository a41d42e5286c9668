// The progress events that analytics reports: an area opened, the continent reset.
//
// Provided by the analytics manager once it is built; without it nothing is reported.
#pragma once

namespace wf {

class CArea;

class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    // An area was opened (analytics also counts it in MData::AreaOpenedNum).
    virtual void ReportAreaOpened(const CArea& area) = 0;
    // The player started the continent again.
    virtual void ReportGameReset() = 0;
};

} // namespace wf
