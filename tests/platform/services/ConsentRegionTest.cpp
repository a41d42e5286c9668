/*
 * Runs locale names through TerritoryOf and hands the result to Applies, so each row checks both
 * the parsing and the decision.
 */
#include "platform/services/ConsentRegion.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST(ConsentRegionTest, TheLocalesTerritoryDecidesWhereConsentApplies) {
    struct Case {
        const char* locale;
        const char* territory;
        bool applies;
    };
    // Encoding and modifier suffixes are dropped and the territory is upper-cased, so nb_no gives
    // NO. Names without a territory give an empty string, for which consent does not apply.
    for (const Case& c :
         {Case{"de_DE.UTF-8", "DE", true}, Case{"fr_FR@euro", "FR", true}, Case{"en_GB", "GB", true},
          Case{"de_CH.utf8", "CH", true}, Case{"nb_no", "NO", true}, Case{"en_US.UTF-8", "US", false},
          Case{"pt_BR", "BR", false}, Case{"C", "", false}, Case{"C.UTF-8", "", false},
          Case{"POSIX", "", false}, Case{"", "", false}}) {
        const std::string territory = ConsentRegion::TerritoryOf(c.locale);
        EXPECT_EQ(territory, c.territory) << c.locale;
        EXPECT_EQ(ConsentRegion::Applies(territory), c.applies) << c.locale;
    }
}

} // namespace
} // namespace wf::test
