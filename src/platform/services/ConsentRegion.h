// Whether the data-protection consent applies to the player of this device: it does in the
// European Economic Area, the United Kingdom and Switzerland.
//
// A phone's advertising SDK decides this from where the device is; here the device's region is
// the territory of its locale (LC_ALL, then LC_MESSAGES, then LANG, as the C library reads them;
// in the browser LANG is the page's first language, "de-DE" as "de_DE.UTF-8"), so "de_DE.UTF-8"
// applies and "en_US.UTF-8" does not. A region that is not known ("C.UTF-8", "de.UTF-8", no
// locale at all) may be one where consent applies, so there the player is asked.
#pragma once

#include <string>
#include <string_view>

namespace wf {

class ConsentRegion {
public:
    // The upper-case territory of a locale name ("de_DE.UTF-8@euro" gives "DE"); empty when the
    // name has none ("C", "POSIX", "en").
    static std::string TerritoryOf(std::string_view locale);
    // True for a territory where consent must be asked, and for one that is not known (anything
    // but two upper-case letters: none, "HANT-TW", "150").
    static bool Applies(std::string_view territory);
    // The territory of this process's locale environment.
    static std::string OfThisDevice();
    // Tells the advertising SDK whether consent applies on this device and logs the region.
    static void ApplyToThisDevice();
};

} // namespace wf
