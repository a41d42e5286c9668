// PlayerStore: an installed store serves for its scope and gives way to the one before; without one,
// the built-in memory store serves, and what one run wrote there is gone for the next.
#include "platform/store/PlayerStore.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/Engine.h"
#include "platform/store/MemoryKeyValueStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace wf::test {
namespace {

std::unique_ptr<Engine> MakeEngine() {
    return std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
}

TEST(PlayerStoreTest, AnInstalledStoreServesForItsScopeAndTheOneBeforeComesBack) {
    MemoryKeyValueStore outer;
    MemoryKeyValueStore inner;
    KeyValueStore& builtIn = PlayerStore::Get();
    {
        PlayerStore::Scope outerScope(outer);
        EXPECT_EQ(&PlayerStore::Get(), &outer);
        {
            PlayerStore::Scope innerScope(inner);
            EXPECT_EQ(&PlayerStore::Get(), &inner);
        }
        EXPECT_EQ(&PlayerStore::Get(), &outer);
    }
    EXPECT_EQ(&PlayerStore::Get(), &builtIn);
}

TEST(PlayerStoreTest, TheBuiltInStoreKeepsNothingFromOneRunToTheNext) {
    {
        auto first = MakeEngine();
        PlayerStore::Get().SetInt("Keys", 3);
        ASSERT_EQ(PlayerStore::Get().GetInt("Keys", 0), 3);
    }
    EXPECT_FALSE(PlayerStore::Get().HasKey("Keys")) << "a finished run leaves nothing behind";
    PlayerStore::Get().SetInt("Keys", 4); // written between runs
    auto second = MakeEngine();
    EXPECT_FALSE(PlayerStore::Get().HasKey("Keys"));
}

TEST(PlayerStoreTest, AnInstalledStoreOutlivesTheRunsOnIt) {
    MemoryKeyValueStore store;
    PlayerStore::Scope installed(store);
    {
        auto first = MakeEngine();
        PlayerStore::Get().SetInt("Keys", 5);
    }
    auto next = MakeEngine();
    EXPECT_EQ(&PlayerStore::Get(), &store);
    EXPECT_EQ(PlayerStore::Get().GetInt("Keys", 0), 5);
}

} // namespace
} // namespace wf::test
