// The browser store's promise: a flush saves all of it or none, whatever the storage refuses, and a
// saved store that cannot be read is reported and kept, never overwritten.
#include "platform/store/SnapshotKeyValueStore.h"

#include "MemoryTextSlots.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <memory>

namespace wf {
namespace {

// Runs the snapshot store against text slots held in memory and checks what a second store finds
// in them. The fixture owns the slots, so they outlive each store a test opens, and opening again
// stands for a restart. One group of tests refuses some of a flush's writes through the slots;
// another plants a damaged save before opening. The captured log shows whether the trouble was
// reported.
class SnapshotKeyValueStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SnapshotKeyValueStore> Open() { return std::make_unique<SnapshotKeyValueStore>(_slots); }

    // A store whose last flush saved money 100 and the road "5-6".
    std::unique_ptr<SnapshotKeyValueStore> OpenSaved() {
        auto store = Open();
        store->SetInt("money", 100);
        store->SetString("roads", "5-6");
        EXPECT_TRUE(store->Flush());
        return store;
    }

    test::MemoryTextSlots _slots;
    LogCapture _log;
};

struct RefusedWrite {
    const char* Name;
    // With 0 the snapshot itself is refused; with 1 the snapshot gets through and the pointer is
    // refused. The test sets -1 to lift the limit.
    int WritesAccepted; // of the flush's two writes: the snapshot, then the pointer
};

class SnapshotRefusedWriteTest : public SnapshotKeyValueStoreTest,
                                 public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(SnapshotRefusedWriteTest, KeepsThePreviousFlushAndRetriesEveryChange) {
    auto store = OpenSaved();
    const auto savedSlots = _slots.Slots;
    store->SetInt("money", 40);
    store->SetString("roads", "5-6,6-7");
    store->DeleteKey("keys");
    store->SetInt("level", 2);

    _slots.WritesAccepted = GetParam().WritesAccepted;
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->Failing()) << "the page tells the player while saves are refused";
    EXPECT_EQ(1, _log.Count(LogLevel::Error));
    EXPECT_EQ(savedSlots, _slots.Slots) << "a refused flush leaves the slots as the last flush did";
    {
        auto reopened = Open();
        EXPECT_EQ(100, reopened->GetInt("money", 0));
        EXPECT_EQ("5-6", reopened->GetString("roads", ""));
        EXPECT_FALSE(reopened->HasKey("level"));
    }

    _slots.WritesAccepted = -1;
    ASSERT_TRUE(store->Flush()) << "the changes were kept for the next flush";
    EXPECT_FALSE(store->Failing());
    auto reopened = Open();
    EXPECT_EQ(40, reopened->GetInt("money", 0));
    EXPECT_EQ("5-6,6-7", reopened->GetString("roads", ""));
    EXPECT_EQ(2, reopened->GetInt("level", 0));
}

INSTANTIATE_TEST_SUITE_P(Writes, SnapshotRefusedWriteTest,
                         ::testing::Values(RefusedWrite{"Snapshot", 0}, RefusedWrite{"Pointer", 1}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(SnapshotKeyValueStoreTest, EachFlushLeavesOnlyThePointerAndItsGeneration) {
    auto store = Open();
    // The generation counts flushes: after the third, the pointer reads "3" and generation 3 has
    // its slot. A total of two slots proves that generation 2 was removed.
    for (int money = 1; money <= 5; ++money) {
        store->SetInt("money", money);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(uint64_t(money), store->Generation());
        ASSERT_EQ(2u, _slots.Slots.size());
        EXPECT_EQ(std::to_string(money), _slots.Slots.at(store->PointerSlot()));
        EXPECT_TRUE(_slots.Slots.contains(store->GenerationSlot(store->Generation())));
    }
    EXPECT_EQ(5, Open()->GetInt("money", 0));
}

TEST_F(SnapshotKeyValueStoreTest, AFlushWithoutChangesWritesNothing) {
    auto store = OpenSaved();
    // A single attempted write would be refused and make the flush fail, so success here means
    // that none was tried.
    _slots.WritesAccepted = 0;
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(1u, store->Generation());
}

TEST_F(SnapshotKeyValueStoreTest, TheNextGenerationOfAFlushCutShortIsDroppedOnOpening) {
    // The page went away after the snapshot was written and before the pointer named it.
    auto saved = OpenSaved();
    // The pointer still reads "1". This leftover is well formed but has no entries, so a store
    // that took it up would lose the money.
    _slots.Slots[saved->GenerationSlot(2)] = "wayfare-store 1 0";
    auto reopened = Open();
    EXPECT_EQ(100, reopened->GetInt("money", 0));
    EXPECT_FALSE(_slots.Slots.contains(saved->GenerationSlot(2)));
}

// Two pages over one storage (two tabs, or a tab that was taken over while another flushed): each
// store counts from the pointer it finds, so no flush writes over the snapshot the pointer names,
// and a refused flush never removes it. A reload reads the last whole flush, whoever made it.
TEST_F(SnapshotKeyValueStoreTest, TwoStoresOverOneStorageNeverLeaveThePointerOnAMissingSnapshot) {
    auto first = OpenSaved(); // generation 1
    auto second = Open();     // read generation 1
    struct Step {
        SnapshotKeyValueStore* Store;
        int Money;
        int WritesAccepted; // -1: the flush lands
        int Reads;          // what a reload reads after it
    };
    const SnapshotKeyValueStore* a = first.get();
    const Step steps[] = {
        {first.get(), 200, -1, 200},
        // The second counts on from the pointer it finds, not from its own generation 1, so it
        // neither writes over nor, when the pointer is refused, removes the first's snapshot.
        {second.get(), 900, 1, 200},
        {second.get(), 900, -1, 900},
        {first.get(), 300, 1, 900},
        {first.get(), 300, -1, 300},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message()
                     << (step.Store == a ? "the first" : "the second") << " saves money " << step.Money);
        step.Store->SetInt("money", step.Money);
        _slots.WritesAccepted = step.WritesAccepted;
        EXPECT_EQ(step.Store->Flush(), step.WritesAccepted < 0);
        _slots.WritesAccepted = -1;
        const size_t errors = _log.Count(LogLevel::Error);
        auto reloaded = Open();
        EXPECT_EQ(step.Reads, reloaded->GetInt("money", 0));
        EXPECT_EQ("5-6", reloaded->GetString("roads", ""));
        EXPECT_EQ(errors, _log.Count(LogLevel::Error)) << "the reload reads the pointer's snapshot whole";
    }
    EXPECT_EQ(2u, _slots.Slots.size()) << "the pointer and its generation: the others' are removed";
}

struct UnreadableCase {
    const char* Name;
    const char* Pointer;
    const char* Snapshot; // under generation 1; null for none
};

class SnapshotUnreadableTest : public SnapshotKeyValueStoreTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(SnapshotUnreadableTest, IsReportedKeptAndNeverWrittenOver) {
    const SnapshotKeyValueStore names(_slots); // an empty store, only for the slot names
    _slots.Slots[names.PointerSlot()] = GetParam().Pointer;
    if (GetParam().Snapshot) {
        _slots.Slots[names.GenerationSlot(1)] = GetParam().Snapshot;
    }
    const auto before = _slots.Slots;
    auto store = Open();
    EXPECT_EQ(1, _log.Count(LogLevel::Error));
    EXPECT_TRUE(_log.Contains("cannot be read"));
    EXPECT_FALSE(store->HasKey("money"));

    store->SetInt("money", 7);
    ASSERT_TRUE(store->Flush());
    // The pointer is left out because the new flush has to move it. A snapshot planted under
    // generation 1 must survive, so the new save has to go into another slot.
    for (const auto& [name, text] : before) {
        if (name != names.PointerSlot()) {
            EXPECT_EQ(text, _slots.Slots.at(name)) << name << " was written over";
        }
    }
    EXPECT_EQ(7, Open()->GetInt("money", 0));
}

// Most rows spoil one detail of a readable save. CutShort announces 2 entries and holds 1;
// BadHexKey has 9 digits, so the last one lacks its pair; PointerNotANumber has a sound snapshot
// that its pointer does not lead to.
INSTANTIATE_TEST_SUITE_P(
    Saves, SnapshotUnreadableTest,
    ::testing::Values(UnreadableCase{"PointerNotANumber", "one", "wayfare-store 1 1\ni 6d6f6e6579 5"},
                      UnreadableCase{"GenerationMissing", "1", nullptr},
                      UnreadableCase{"NotOurFormat", "1", "{\"money\": 5}"},
                      UnreadableCase{"CutShort", "1", "wayfare-store 1 2\ni 6d6f6e6579 5"},
                      UnreadableCase{"BadHexKey", "1", "wayfare-store 1 1\ni 6d6f6e657 5"},
                      UnreadableCase{"FloatNotItsBits", "1", "wayfare-store 1 1\nf 6d6f6e6579 1.5"},
                      UnreadableCase{"UnknownKind", "1", "wayfare-store 1 1\nx 6d6f6e6579 5"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// With rolling backups on, the last generations stay, and a newest one that cannot be read is
// answered by the newest earlier one that can, the unreadable one never removed by later flushes.
TEST_F(SnapshotKeyValueStoreTest, KeptGenerationsRollAndStandInForAnUnreadableNewest) {
    constexpr int Kept = 3;
    {
        SnapshotKeyValueStore store(_slots, "wayfare", Kept);
        for (int money = 1; money <= 5; ++money) {
            store.SetInt("money", money);
            ASSERT_TRUE(store.Flush());
        }
        EXPECT_EQ(store.Generation(), 5u);
    }
    const SnapshotKeyValueStore names(_slots);
    for (uint64_t generation = 1; generation <= 5; ++generation) {
        EXPECT_EQ(_slots.Slots.count(names.GenerationSlot(generation)), generation > 5 - Kept ? 1u : 0u)
            << generation;
    }

    // Generation 5 damaged, 4 too: 3 is the newest that reads.
    for (uint64_t damaged : {5u, 4u}) {
        _slots.Slots[names.GenerationSlot(damaged)] = "wayfare-store 1 2\ni 6d6f6e6579 5";
    }
    const std::string unreadable = _slots.Slots[names.GenerationSlot(5)];
    SnapshotKeyValueStore store(_slots, "wayfare", Kept);
    EXPECT_EQ(store.RestoredFrom(), 3u);
    EXPECT_EQ(store.GetInt("money", 0), 3);
    EXPECT_TRUE(_log.Contains("the newest earlier snapshot that reads is restored: wayfare.generation.3"));
    for (int flush = 0; flush < 2 * Kept; ++flush) {
        store.SetInt("money", 10 + flush);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(_slots.Slots[names.GenerationSlot(5)], unreadable);
    EXPECT_EQ(SnapshotKeyValueStore(_slots, "wayfare", Kept).GetInt("money", 0), 10 + 2 * Kept - 1);

    // Without kept generations an unreadable newest starts an empty store, as before.
    _slots.Slots[names.PointerSlot()] = "5";
    EXPECT_FALSE(SnapshotKeyValueStore(_slots).HasKey("money"));
}

// Kept generations with two pages over one storage: each flush counts on from the pointer and skips
// a slot that exists, and the generations that fall behind are removed whoever wrote them, so the
// newest few stay; an unreadable snapshot stays through every flush, and through a reload that no
// longer remembers it.
TEST_F(SnapshotKeyValueStoreTest, KeptGenerationsOfTwoPagesAreTheNewestAndNeverAnUnreadableOne) {
    constexpr int Kept = 3;
    const SnapshotKeyValueStore names(_slots);
    auto first = std::make_unique<SnapshotKeyValueStore>(_slots, "wayfare", Kept);
    first->SetInt("money", 1);
    ASSERT_TRUE(first->Flush()); // generation 1
    auto second = std::make_unique<SnapshotKeyValueStore>(_slots, "wayfare", Kept);
    const std::string unreadable = "wayfare-store 1 2\ni 6d6f6e6579 5";
    _slots.Slots[names.GenerationSlot(3)] = unreadable;
    int money = 10;
    for (int round = 0; round < 4; ++round) {
        for (SnapshotKeyValueStore* page : {first.get(), second.get()}) {
            page->SetInt("money", ++money);
            ASSERT_TRUE(page->Flush());
        }
    }
    EXPECT_EQ(second->Generation(), 10u) << "generations 2, 4 to 10: the one that exists is skipped";
    for (uint64_t generation = 1; generation <= 10; ++generation) {
        EXPECT_EQ(_slots.Slots.count(names.GenerationSlot(generation)),
                  generation >= 8 || generation == 3 ? 1u : 0u)
            << generation;
    }
    EXPECT_EQ(_slots.Slots[names.GenerationSlot(3)], unreadable);
    EXPECT_EQ(SnapshotKeyValueStore(_slots, "wayfare", Kept).GetInt("money", 0), money);

    // The newest damaged: an earlier one is restored, and the damaged one outlives the reload after.
    first.reset();
    second.reset();
    _slots.Slots[names.GenerationSlot(10)] = unreadable;
    {
        SnapshotKeyValueStore restored(_slots, "wayfare", Kept);
        EXPECT_EQ(restored.RestoredFrom(), 9u);
        ASSERT_TRUE(restored.Flush());
    }
    SnapshotKeyValueStore reloaded(_slots, "wayfare", Kept);
    EXPECT_EQ(reloaded.RestoredFrom(), 0u);
    for (int flush = 0; flush < 2 * Kept; ++flush) {
        reloaded.SetInt("money", ++money);
        ASSERT_TRUE(reloaded.Flush());
    }
    EXPECT_EQ(_slots.Slots[names.GenerationSlot(10)], unreadable);
    EXPECT_EQ(_slots.Slots[names.GenerationSlot(3)], unreadable);
    EXPECT_EQ(SnapshotKeyValueStore(_slots, "wayfare", Kept).GetInt("money", 0), money);
}

} // namespace
} // namespace wf
