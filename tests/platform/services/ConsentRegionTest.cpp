/*
 * Checks how a locale string becomes a territory code and whether that code means consent must be
 * asked for. The first test feeds fixed strings through TerritoryOf and passes its result to
 * Applies, so both steps are checked on one value. The second drives OfThisDevice through the
 * process environment, which makes its steps depend on their order.
 */
#include "platform/services/ConsentRegion.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST(ConsentRegionTest, TheLocalesTerritoryDecidesWhereConsentAppliesAndAnUnknownOneAsks) {
    struct Case {
        const char* locale;
        const char* territory;
        bool applies;
    };
    for (const Case& c : {
             Case{"de_DE.UTF-8", "DE", true},
             Case{"fr_FR@euro", "FR", true},
             Case{"en_GB", "GB", true},
             Case{"de_CH.utf8", "CH", true},
             Case{"nb_no", "NO", true},
             Case{"en_US.UTF-8", "US", false},
             Case{"pt_BR", "BR", false},
             // No region, or none that reads as one: it may be a region where consent applies.
             Case{"C", "", true},
             Case{"C.UTF-8", "", true},
             Case{"POSIX", "", true},
             Case{"", "", true},
             Case{"de.UTF-8", "", true},        // a browser whose first language is "de"
             Case{"en_150.UTF-8", "150", true}, // Europe, as a number
             Case{"zh_Hant-TW.UTF-8", "HANT-TW", true},
         }) {
        // For "de_CH.utf8" the part after the underscore and before the dot gives "CH"; "nb_no"
        // shows that the result is upper-cased.
        const std::string territory = ConsentRegion::TerritoryOf(c.locale);
        EXPECT_EQ(territory, c.territory) << c.locale;
        EXPECT_EQ(ConsentRegion::Applies(territory), c.applies) << c.locale;
    }
}

TEST(ConsentRegionTest, TheDevicesLocaleIsReadAsTheCLibraryReadsItAndNoneAsks) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        unsetenv(name);
    }
    EXPECT_EQ(ConsentRegion::OfThisDevice(), "");
    EXPECT_TRUE(ConsentRegion::Applies(ConsentRegion::OfThisDevice()));
    // The variables are set from weakest to strongest without clearing the earlier ones, so each
    // expectation also proves precedence: LC_MESSAGES beats LANG, and LC_ALL beats both.
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(ConsentRegion::OfThisDevice(), "US");
    setenv("LC_MESSAGES", "de_AT.UTF-8", 1);
    EXPECT_EQ(ConsentRegion::OfThisDevice(), "AT");
    setenv("LC_ALL", "C.UTF-8", 1);
    // LC_ALL wins even though it names no territory; there is no fall back to the "AT" still set
    // in LC_MESSAGES.
    EXPECT_EQ(ConsentRegion::OfThisDevice(), "");
    // The environment belongs to the whole process, so values left here would reach tests that run
    // later.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        unsetenv(name);
    }
}

} // namespace
} // namespace wf::test
