/*
 * Checks the table that maps shader value names to integer ids and optional floats. A name gets
 * its id on first lookup and keeps it, while its value can be set by id or name, read by name and
 * forgotten.
 */
#include "platform/render/ShaderValueTable.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace wf {
namespace {

TEST(ShaderValueTableTest, IdsStayWithTheirNamesWhileValuesComeAndGo) {
    ShaderValueTable table;
    const int scale = table.IdOf("_Scale");
    const int tint = table.IdOf("_Tint");
    EXPECT_NE(scale, tint);
    EXPECT_EQ(table.IdOf("_Scale"), scale);
    EXPECT_EQ(table.Get("_Scale"), std::nullopt) << "a looked-up name has no value yet";

    table.Set(scale, 2.5f);
    table.Set("_Tint", 0.5f);
    table.Set("_Tint", 0.75f);
    EXPECT_EQ(table.Get("_Scale"), 2.5f);
    EXPECT_EQ(table.Get("_Tint"), 0.75f);
    // Reading an unknown name adds no entry, as the count below shows.
    EXPECT_EQ(table.Get("_Other"), std::nullopt);
    ASSERT_EQ(table.Entries().size(), 2u);
    // An id doubles as the index into Entries.
    EXPECT_EQ(table.Entries()[std::size_t(tint)].Name, "_Tint");

    table.ForgetValues();
    EXPECT_EQ(table.Get("_Scale"), std::nullopt);
    EXPECT_EQ(table.IdOf("_Tint"), tint);
    table.Set(tint, 1.0f);
    EXPECT_EQ(table.Get("_Tint"), 1.0f);
    EXPECT_EQ(table.Entries().size(), 2u) << "nothing is added by forgetting and setting again";
}

TEST(ShaderValueTableTest, AnIdNeverGivenIsRefusedByNumber) {
    ShaderValueTable table;
    table.IdOf("_Scale");
    // One name was registered, so only id 0 exists; 1 is the first past the end.
    for (int id : {-1, 1, 40}) {
        try {
            table.Set(id, 1.0f);
            ADD_FAILURE() << id << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "id: no shader value " + std::to_string(id));
        }
    }
    EXPECT_EQ(table.Get("_Scale"), std::nullopt);
}

} // namespace
} // namespace wf
