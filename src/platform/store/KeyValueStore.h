// The game's persistent preference store: 32-bit integers, 32-bit floats and text by key.
//
// The interface every store implements (SQLite on the device, memory in tests). A key is any byte
// string, the empty one included, and holds one value of one kind; setting a value of another kind
// replaces it. Reads always see the latest write, flushed or not; only Flush makes writes survive a
// restart, and it either saves every pending change or none of them, after every flush before it.
// A store may save in the background: WaitForWrites waits for every flush made so far.
//
// A read of a key that holds another kind gives the caller's default, exactly as an absent key does:
// a setting whose type changed between versions of the game reads as "not set yet", never as a
// reinterpretation of someone else's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Stores the integer under the key, replacing whatever the key held.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    // The integer under the key; def when the key is absent or holds another kind.
    virtual int32_t GetInt(std::string_view key, int32_t def) const = 0;

    // Stores the float under the key (every bit pattern class, NaN and infinities included).
    virtual void SetFloat(std::string_view key, float value) = 0;
    // The float under the key; def when the key is absent or holds another kind.
    virtual float GetFloat(std::string_view key, float def) const = 0;

    // Stores the text under the key; any bytes, embedded zeros included.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // The text under the key; def when the key is absent or holds another kind.
    virtual std::string GetString(std::string_view key, std::string_view def) const = 0;

    // True when the key holds a value of any kind.
    virtual bool HasKey(std::string_view key) const = 0;
    // Whatever the key holds, as bytes for a copy kept aside before the key is written over: text as
    // itself, a number in decimal, and a row the store could not read (see SqliteKeyValueStore) as
    // the bytes it holds, though HasKey does not see it. Nothing when the key holds nothing at all.
    virtual std::optional<std::string> CopyOf(std::string_view key) const = 0;
    // Removes the key; nothing happens when it is absent.
    virtual void DeleteKey(std::string_view key) = 0;
    // Removes every key of the store.
    virtual void DeleteAll() = 0;

    // Saves every change since the last flush in one step, now or soon. Returns false (and logs why)
    // when the store knows a save failed; the changes are then kept for the next Flush.
    virtual bool Flush() = 0;
    // Returns once every flush made so far is saved or has failed; false (and logs why) when one
    // failed, its changes then kept for the next Flush. Before another process or connection reads
    // the saved file, and before a quit.
    virtual bool WaitForWrites() = 0;

    // Why saves are failing now (a flush that did not land, and none since that did), or empty while
    // they land; takes what the store's writer has reported without waiting for it. Its owner calls
    // it every frame to tell the player and to retry.
    virtual std::string SaveFailure() { return {}; }
    // The keys whose changes are not saved (pending, or back from a flush that failed), for a plain
    // account at quit; empty for a store that saves nothing to lose.
    virtual std::vector<std::string> UnsavedKeys() const { return {}; }

    // Empty when the store opened the player's save and can write it; otherwise why not, naming
    // where the save is and what is at stake. Its owner stops rather than play what cannot be saved.
    virtual std::string OpenError() const { return {}; }
    // Where the player's save is, for messages.
    virtual std::string Where() const { return "the player's store"; }
};

} // namespace wf
