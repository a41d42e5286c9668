// A KeyValueStore kept as whole snapshots in ITextSlots: the browser's store.
//
// Owns a working copy of every value; observes the slots (the caller keeps them longer). A flush
// writes every value as one text under a new generation's slot, then points the pointer slot at it,
// then removes the previous generation: since each Write is whole or nothing, a reload at any
// moment, or a Write the storage refuses, leaves either the previous flush or the new one, never a
// mixture. Opening reads the generation the pointer names. A flush counts on from the pointer as
// it finds it and writes only a slot that does not exist, so a second page over the same storage
// (another tab) can lose the race for the newest flush but never leave the pointer on a snapshot
// that is gone or half another's.
//
// A snapshot that cannot be read (a pointer that is not a generation, a generation that is missing
// or not in our format) is reported as an error and left where it is, untouched by later flushes
// (a flush removes only snapshots that read), and the store starts empty: the player's data is
// never removed.
//
// With keepGenerations above 1 (the rolling backups of the browser), a flush removes only the
// generations that fall more than that many behind the new one, so the last few whole snapshots
// stay; and a snapshot that cannot be read at opening is answered by the newest earlier one that can
// (the unreadable one still left where it is), logged with what was restored.
#pragma once

#include "platform/store/ITextSlots.h"
#include "platform/store/MemoryKeyValueStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace wf {

class SnapshotKeyValueStore final : public KeyValueStore {
public:
    // Loads the snapshot the pointer slot names; slot names begin with the prefix and a dot.
    explicit SnapshotKeyValueStore(ITextSlots& slots, std::string prefix = "wayfare",
                                   int keepGenerations = 1);

    // The most generations an opening looks back through for one it can read.
    static constexpr int MaxKeptGenerations = 8;

    void SetInt(std::string_view key, int32_t value) override;
    int32_t GetInt(std::string_view key, int32_t def) const override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float def) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view def) const override;
    bool HasKey(std::string_view key) const override;
    std::optional<std::string> CopyOf(std::string_view key) const override { return _values.CopyOf(key); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Writes the snapshot of every value as the next generation (nothing when nothing changed).
    // False, with an error logged and every change kept for the next flush, when a Write is refused.
    bool Flush() override;
    // Flush writes at once: nothing is ever left to wait for.
    bool WaitForWrites() override { return true; }
    std::string Where() const override { return "the page's storage, under " + PointerSlot(); }

    // The last flush that had something to write was refused: the slots hold the flush before it,
    // and every change waits for the next flush. False again once one lands.
    bool Failing() const { return _failing; }
    // The generation the pointer slot names (0 before the first flush of a new player).
    uint64_t Generation() const { return _generation; }
    // The earlier generation restored at opening in place of an unreadable one; 0 when none was.
    uint64_t RestoredFrom() const { return _restoredFrom; }
    // The slots' names: the pointer, and a generation's snapshot.
    std::string PointerSlot() const { return _prefix + ".current"; }
    std::string GenerationSlot(uint64_t generation) const;

    // The snapshot text of the values, and the values of a snapshot text (false when it is not one).
    static std::string Encode(const MemoryKeyValueStore& values);
    static bool Decode(std::string_view text, MemoryKeyValueStore& values);

private:
    void Load();
    // The newest generation below the unreadable one that reads, into the values; false when none.
    bool LoadEarlier(uint64_t unreadable);
    // The generation the pointer slot names now, if it names one.
    std::optional<uint64_t> PointedGeneration() const;
    // Removes a generation's snapshot if it reads: one that does not is the player's data, left alone.
    void RemoveIfReadable(uint64_t generation);
    void Changed() { _changed = true; }

    ITextSlots& _slots;
    std::string _prefix;
    MemoryKeyValueStore _values;
    uint64_t _generation = 0;
    int _keepGenerations = 1;
    uint64_t _restoredFrom = 0;
    bool _changed = false;
    bool _failing = false;
};

} // namespace wf
