/*
 * Decides from the locale environment variables whether privacy consent applies, and passes the
 * answer to AdsSdk. The locale is cut down to a territory, which is then looked up in a fixed
 * table.
 */
#include "platform/services/ConsentRegion.h"

#include "platform/core/Log.h"
#include "platform/services/AdsSdk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace wf {

namespace {
// The EEA's members, the United Kingdom and Switzerland.
constexpr std::array<std::string_view, 32> ConsentTerritories{
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH"};
} // namespace

// "pt_BR.UTF-8" gives "BR" and "de_at@euro" gives "AT"; a locale without an underscore, such as
// "C", gives an empty string.
std::string ConsentRegion::TerritoryOf(std::string_view locale) {
    const size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) {
        return {};
    }
    std::string_view rest = locale.substr(underscore + 1);
    rest = rest.substr(0, rest.find_first_of(".@"));
    std::string territory;
    for (char c : rest) {
        territory += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return territory;
}

bool ConsentRegion::Applies(std::string_view territory) {
    // The length test comes first, so an empty territory is never indexed. Whatever is not two
    // capitals, such as "" or "419", counts as unknown, and consent then applies.
    const bool known = territory.size() == 2 && std::isupper(static_cast<unsigned char>(territory[0])) &&
                       std::isupper(static_cast<unsigned char>(territory[1]));
    return !known || std::find(ConsentTerritories.begin(), ConsentTerritories.end(), territory) !=
                         ConsentTerritories.end();
}

std::string ConsentRegion::OfThisDevice() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides, even without a territory: LC_ALL=C hides
        // LANG=de_DE, and the region stays unknown.
        if (value && *value) {
            return TerritoryOf(value);
        }
    }
    return {};
}

void ConsentRegion::ApplyToThisDevice() {
    const std::string region = OfThisDevice();
    const bool applies = Applies(region);
    AdsSdk::SetConsentApplies(applies);
    Log::Info("Device region " + (region.empty() ? std::string("unknown") : region) + "; privacy consent " +
              (applies ? "applies" : "does not apply"));
}

} // namespace wf
