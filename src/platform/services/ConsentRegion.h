// Whether the data-protection consent applies to the player of this device: it does in the
// European Economic Area, the United Kingdom and Switzerland.
//
// A phone's advertising SDK decides this from where the device is; here the device's region is
// the territory of its locale (LC_ALL, then LC_MESSAGES, then LANG, as the C library reads them),
// so "de_DE.UTF-8" applies and "en_US.UTF-8", "C" or no locale at all does not.
#pragma once

#include <string>
#include <string_view>

namespace wf {

class ConsentRegion {
public:
    // The upper-case territory of a locale name ("de_DE.UTF-8@euro" gives "DE"); empty when the
    // name has none ("C", "POSIX", "en").
    static std::string TerritoryOf(std::string_view locale);
    // True for a territory (two upper-case letters) where consent must be asked.
    static bool Applies(std::string_view territory);
    // The territory of this process's locale environment.
    static std::string OfThisDevice();
};

} // namespace wf
