// Named easing curves shared by camera moves, UI pops, road growth and the tutorial pointer.
// Loaded from content/config/CurvesConfig.json; served through Curves.
#pragma once

#include "framework/modules/JsonMathCodecs.h"
#include "game/config/ConfigEnums.h"
#include "game/config/ConfigReference.h"

#include <map>

namespace wf {

struct CurvesConfig {
    static constexpr const char* FileName = "CurvesConfig.json";

    std::map<CurveType, AnimationCurve> CurvePresets;

    template <class F> void Fields(F& f) { f("CurvePresets", CurvePresets); }

    // A preset that is missing is only a warning: the request for it logs and the caller goes
    // without easing.
    void Validate(ConfigIssues& issues) const;
};

} // namespace wf
