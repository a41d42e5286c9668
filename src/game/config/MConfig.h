// MConfig: the manager that hands out the configuration records.
//
// Observes the records (the ConfigSet installed for the run owns them). Its initialisation checks
// that each required record is there, reporting every missing one, and aborts its registration if
// any is, so managers that need configuration never start on a partial set.
#pragma once

#include "framework/core/Manager.h"
#include "game/config/ConfigSet.h"
#include "platform/core/Assert.h"

namespace wf {

class CContinent;

class MConfig : public Manager<MConfig> {
public:
    // Points the manager at the records of a set (null ones count as not stated). Call before the
    // manager is enabled; the set must outlive it.
    void SetRecords(const ConfigSet& set);

    // The records; valid once the manager has registered (its checks passed).
    const DevConfig& Dev() const { return Checked(_devConfig); }
    const CoreConfig& Core() const { return Checked(_coreConfig); }
    const CameraConfig& Camera() const { return Checked(_cameraConfig); }
    const VisualConfig& Visuals() const { return Checked(_visualConfig); }
    const wf::UrlsConfig& UrlsConfig() const { return Checked(_urlsConfig); }

    // The continent the game runs on (set by the scene builder; not checked here).
    CContinent* StartContinent = nullptr;

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    template <class R> static const R& Checked(const R* record) {
        WF_ASSERT(record, "MConfig read before its records were checked");
        return *record;
    }

    const DevConfig* _devConfig = nullptr;
    const CoreConfig* _coreConfig = nullptr;
    const CameraConfig* _cameraConfig = nullptr;
    const VisualConfig* _visualConfig = nullptr;
    const wf::UrlsConfig* _urlsConfig = nullptr;
    const CurvesConfig* _curvesConfig = nullptr; // Curves finds its record through ConfigAssets
};

} // namespace wf
