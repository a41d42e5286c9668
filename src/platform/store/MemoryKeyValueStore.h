// A KeyValueStore that lives in memory only: the store of tests and the working copy of the others.
//
// Owns the values themselves. Flush saves nothing; it counts its calls so a test can see when the
// code under test asked for a save.
#pragma once

#include "platform/store/KeyValueStore.h"

#include <cstddef>
#include <map>
#include <string_view>
#include <variant>

namespace wf {

// One stored value: its alternative is its kind.
using StoreValue = std::variant<int32_t, float, std::string>;

class MemoryKeyValueStore final : public KeyValueStore {
public:
    void SetInt(std::string_view key, int32_t value) override;
    int32_t GetInt(std::string_view key, int32_t def) const override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float def) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view def) const override;
    bool HasKey(std::string_view key) const override;
    std::optional<std::string> CopyOf(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Always succeeds; only counts.
    bool Flush() override;
    // Nothing to wait for.
    bool WaitForWrites() override { return true; }

    // How many times Flush was called.
    int FlushCount() const { return _flushCount; }

    // The value under the key, or null when absent; valid until the key is next changed.
    const StoreValue* Find(std::string_view key) const;
    // Stores the value under the key, replacing whatever the key held.
    void Put(std::string_view key, StoreValue value);
    // Number of keys held.
    std::size_t Size() const { return _values.size(); }
    // Calls f(key, value) for every key, in the order of the keys' bytes.
    template <typename F> void ForEach(F&& f) const {
        for (const auto& [key, value] : _values) {
            f(std::string_view(key), value);
        }
    }

private:
    std::map<std::string, StoreValue, std::less<>> _values;
    int _flushCount = 0;
};

} // namespace wf
