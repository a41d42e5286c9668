// A store that keeps, at every flush, what one key holds then (text as itself, a number in decimal,
// "" for nothing): what a kill right after that commit would leave of it. It forwards everything
// to the store it wraps.
#pragma once

#include "platform/store/KeyValueStore.h"

#include <string>
#include <vector>

namespace wf::test {

class FlushedTexts final : public KeyValueStore {
public:
    FlushedTexts(KeyValueStore& inner, std::string key) : _inner(inner), _key(std::move(key)) {}

    // What the key held at each flush, in order.
    std::vector<std::string> Texts;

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
        Texts.push_back(_inner.CopyOf(_key).value_or(""));
        return _inner.Flush();
    }
    bool WaitForWrites() override { return _inner.WaitForWrites(); }

private:
    KeyValueStore& _inner;
    std::string _key;
};

} // namespace wf::test
