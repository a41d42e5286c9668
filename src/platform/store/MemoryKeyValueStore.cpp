/*
 * Serves typed preferences from one ordered map whose values carry their own kind. The setters
 * hand a StoreValue to Put; the getters go through FindAs, which asks Find for the entry and then
 * checks its kind. HasKey and CopyOf use Find alone, so they see a value whatever its kind.
 */
#include "platform/store/MemoryKeyValueStore.h"

#include <fmt/format.h>

namespace wf {

namespace {

// Null both when the key is absent and when std::get_if finds another kind, so the getters need
// one test for the two: with the text "7" stored, GetInt gives def, not 7.
template <typename T> const T* FindAs(const MemoryKeyValueStore& store, std::string_view key) {
    const StoreValue* value = store.Find(key);
    return value ? std::get_if<T>(value) : nullptr;
}

} // namespace

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}

int32_t MemoryKeyValueStore::GetInt(std::string_view key, int32_t def) const {
    const int32_t* value = FindAs<int32_t>(*this, key);
    return value ? *value : def;
}

void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float def) const {
    const float* value = FindAs<float>(*this, key);
    return value ? *value : def;
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view def) const {
    const std::string* value = FindAs<std::string>(*this, key);
    return value ? *value : std::string(def);
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<std::string> MemoryKeyValueStore::CopyOf(std::string_view key) const {
    const StoreValue* value = Find(key);
    if (!value) {
        return std::nullopt;
    }
    // fmt gives a float's shortest digits, the ones that read back to it.
    return std::visit([](const auto& v) { return fmt::format("{}", v); }, *value);
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        _values.erase(it);
    }
}

void MemoryKeyValueStore::DeleteAll() {
    _values.clear();
}

bool MemoryKeyValueStore::Flush() {
    ++_flushCount;
    return true;
}

const StoreValue* MemoryKeyValueStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

// Looks the key up as a view, so a std::string is built for it only when it is new. Assigning the
// variant replaces the kind along with the value.
void MemoryKeyValueStore::Put(std::string_view key, StoreValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

} // namespace wf
