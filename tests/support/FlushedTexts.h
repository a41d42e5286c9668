// A store that keeps, at every flush, what one key holds then (text as itself, a number in decimal,
// "" for nothing): what a kill right after that commit would leave of it. It forwards everything
// to the store it wraps, and can play a disk whose saves fail (FailWith), as a full one does.
#pragma once

#include "platform/store/KeyValueStore.h"

#include <string>
#include <vector>

namespace wf::test {

class FlushedTexts final : public KeyValueStore {
public:
    FlushedTexts(KeyValueStore& inner, std::string key) : _inner(inner), _key(std::move(key)) {}

    // What the key held at each flush that landed, in order.
    std::vector<std::string> Texts;
    // While not empty, every flush fails with this cause and lands nothing.
    std::string FailWith;
    // Flushes asked for, landed or not.
    int Attempts = 0;

    void SetInt(std::string_view key, int32_t value) override { _inner.SetInt(key, value); }
    int32_t GetInt(std::string_view key, int32_t def) const override { return _inner.GetInt(key, def); }
    void SetFloat(std::string_view key, float value) override { _inner.SetFloat(key, value); }
    float GetFloat(std::string_view key, float def) const override { return _inner.GetFloat(key, def); }
    void SetString(std::string_view key, std::string_view value) override { _inner.SetString(key, value); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return _inner.GetString(key, def);
    }
    bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
    std::optional<std::string> CopyOf(std::string_view key) const override { return _inner.CopyOf(key); }
    void DeleteKey(std::string_view key) override { _inner.DeleteKey(key); }
    void DeleteAll() override { _inner.DeleteAll(); }
    bool Flush() override {
        ++Attempts;
        _failure = FailWith;
        if (!FailWith.empty()) {
            return false;
        }
        Texts.push_back(_inner.CopyOf(_key).value_or(""));
        return _inner.Flush();
    }
    std::string SaveFailure() override { return _failure; }
    bool WaitForWrites() override { return _inner.WaitForWrites(); }

private:
    KeyValueStore& _inner;
    std::string _key;
    std::string _failure; // of the last flush
};

} // namespace wf::test
