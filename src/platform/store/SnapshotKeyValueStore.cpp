#include "platform/store/SnapshotKeyValueStore.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fmt/format.h>
#include <type_traits>

namespace wf {

namespace {

constexpr std::string_view SnapshotTag = "[KeyValueStore]: ";
constexpr std::string_view Header = "wayfare-store 1 ";
// A line's kind letter is "ifs"[the value's alternative].
static_assert(std::is_same_v<std::variant_alternative_t<0, StoreValue>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<1, StoreValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<2, StoreValue>, std::string>);

// A float travels as its bits, so every value (NaN payloads included) comes back the same.
uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOfBits(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Keys and text values are any bytes; the slots hold text, so they travel as hexadecimal digits.
void AppendHex(std::string& out, std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    for (unsigned char c : bytes) {
        out += Digits[c >> 4];
        out += Digits[c & 15];
    }
}

// Takes lower case only, the digits AppendHex writes; -1 for anything else.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Refusing an odd length also keeps hex[i + 1] in range. Empty input gives empty bytes, which an
// empty key or text needs. On false, out may hold the bytes read so far. Example: "7a" gives 7 *
// 16 + 10 = 122, the letter z.
bool ReadHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += char(high * 16 + low);
    }
    return true;
}

// True only when the number fits T and takes up the whole text. On false, value may still have
// changed: "12x" stores 12, then fails because reading stopped before the x.
template <typename T> bool ReadNumber(std::string_view text, T& value, int base) {
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return fault == std::errc() && end == text.data() + text.size() && !text.empty();
}

// One line: the kind (i, f or s), the key in hex, the value (decimal, the float's bits in hex, hex).
bool DecodeLine(std::string_view line, MemoryKeyValueStore& values) {
    // Three characters is the shortest line there is: "s", a space, an empty key, a space and an
    // empty text.
    if (line.size() < 3 || line[1] != ' ') {
        return false;
    }
    const size_t split = line.find(' ', 2);
    if (split == std::string_view::npos) {
        return false;
    }
    std::string key;
    if (!ReadHex(line.substr(2, split - 2), key)) {
        return false;
    }
    const std::string_view value = line.substr(split + 1);
    switch (line[0]) {
    case 'i': {
        int32_t number = 0;
        if (!ReadNumber(value, number, 10)) {
            return false;
        }
        values.Put(key, number);
        return true;
    }
    case 'f': {
        uint32_t bits = 0;
        // Encode pads the bits to eight digits (1.0 is 3f800000), so a shorter value is a line cut
        // off and not a small number.
        if (value.size() != 8 || !ReadNumber(value, bits, 16)) {
            return false;
        }
        values.Put(key, FloatOfBits(bits));
        return true;
    }
    case 's': {
        std::string text;
        if (!ReadHex(value, text)) {
            return false;
        }
        values.Put(key, std::move(text));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

SnapshotKeyValueStore::SnapshotKeyValueStore(ITextSlots& slots, std::string prefix, int keepGenerations)
    : _slots(slots), _prefix(std::move(prefix)),
      _keepGenerations(std::clamp(keepGenerations, 1, MaxKeptGenerations)) {
    Load();
}

// With the default prefix, generation 7 is in "wayfare.generation.7".
std::string SnapshotKeyValueStore::GenerationSlot(uint64_t generation) const {
    return fmt::format("{}.generation.{}", _prefix, generation);
}

std::string SnapshotKeyValueStore::Encode(const MemoryKeyValueStore& values) {
    std::string out(Header);
    out += std::to_string(values.Size());
    values.ForEach([&out](std::string_view key, const StoreValue& value) {
        out += '\n';
        out += "ifs"[value.index()];
        out += ' ';
        AppendHex(out, key);
        out += ' ';
        if (const auto* number = std::get_if<int32_t>(&value)) {
            out += std::to_string(*number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            out += fmt::format("{:08x}", FloatBits(*real));
        } else {
            AppendHex(out, std::get<std::string>(value));
        }
    });
    return out;
}

bool SnapshotKeyValueStore::Decode(std::string_view text, MemoryKeyValueStore& values) {
    if (!text.starts_with(Header)) {
        return false;
    }
    text.remove_prefix(Header.size());
    const size_t countEnd = std::min(text.find('\n'), text.size());
    size_t count = 0;
    if (!ReadNumber(text.substr(0, countEnd), count, 10)) {
        return false;
    }
    text.remove_prefix(countEnd);
    MemoryKeyValueStore read;
    while (!text.empty()) {
        text.remove_prefix(1); // the line's '\n'
        const size_t end = std::min(text.find('\n'), text.size());
        if (!DecodeLine(text.substr(0, end), read)) {
            return false;
        }
        text.remove_prefix(end);
    }
    if (read.Size() != count) {
        return false; // cut short, or a key twice
    }
    values = std::move(read);
    return true;
}

void SnapshotKeyValueStore::Load() {
    const std::optional<std::string> pointer = _slots.Read(PointerSlot());
    if (!pointer) {
        return; // a new player
    }
    uint64_t generation = 0;
    std::string why;
    if (!ReadNumber(std::string_view(*pointer), generation, 10)) {
        why = fmt::format("the pointer {} holds '{}', not a generation", PointerSlot(), *pointer);
    } else if (const std::optional<std::string> snapshot = _slots.Read(GenerationSlot(generation));
               !snapshot) {
        why = fmt::format("the generation {} it names is missing", GenerationSlot(generation));
    } else if (!Decode(*snapshot, _values)) {
        why = fmt::format("the generation {} is not a snapshot of ours", GenerationSlot(generation));
    } else {
        _generation = generation;
        // A flush cut short after writing the next generation but before pointing at it left it
        // behind; the next flush writes it again.
        _slots.Remove(GenerationSlot(generation + 1));
        return;
    }
    _generation = generation;
    if (_keepGenerations > 1 && generation > 0 && LoadEarlier(generation)) {
        Log::Error(std::string(SnapshotTag) + "the saved store cannot be read (" + why +
                   "); it is left as it is, and the newest earlier snapshot that reads is restored: " +
                   GenerationSlot(_restoredFrom));
        return;
    }
    Log::Error(std::string(SnapshotTag) + "the saved store cannot be read (" + why +
               "); it is left as it is and the game starts from an empty store");
}

bool SnapshotKeyValueStore::LoadEarlier(uint64_t unreadable) {
    for (uint64_t earlier = unreadable - 1;
         earlier > 0 && unreadable - earlier < uint64_t(MaxKeptGenerations); --earlier) {
        const std::optional<std::string> snapshot = _slots.Read(GenerationSlot(earlier));
        if (snapshot && Decode(*snapshot, _values)) {
            _restoredFrom = earlier;
            // The next flush makes the restored values the current generation, after the unreadable one.
            _changed = true;
            return true;
        }
    }
    return false;
}

std::optional<uint64_t> SnapshotKeyValueStore::PointedGeneration() const {
    const std::optional<std::string> pointer = _slots.Read(PointerSlot());
    uint64_t generation = 0;
    if (!pointer || !ReadNumber(std::string_view(*pointer), generation, 10)) {
        return std::nullopt;
    }
    return generation;
}

bool SnapshotKeyValueStore::Flush() {
    if (!_changed) {
        return true;
    }
    // Another page over the same storage (a second tab, or one this page took the game from) may
    // have flushed since: count on from the pointer as it is now, and never write over a slot that
    // exists, so a refused flush cannot remove a snapshot someone points at.
    const std::optional<uint64_t> pointed = PointedGeneration();
    uint64_t next = std::max(_generation, pointed.value_or(0)) + 1;
    while (_slots.Read(GenerationSlot(next))) {
        ++next;
    }
    const std::string slot = GenerationSlot(next);
    _failing = true; // until both writes land
    if (!_slots.Write(slot, Encode(_values))) {
        _slots.Remove(slot);
        Log::Error(std::string(SnapshotTag) + "the storage refused the snapshot " + slot +
                   "; nothing was saved");
        return false;
    }
    if (!_slots.Write(PointerSlot(), std::to_string(next))) {
        _slots.Remove(slot);
        Log::Error(std::string(SnapshotTag) + "the storage refused the pointer to " + slot +
                   "; nothing was saved");
        return false;
    }
    // The snapshots that fall out of the kept ones now: those of ours and of the one the pointer named
    // (another page's) that are keepGenerations or more behind the new one. One that does not read
    // (the unreadable one kept aside) stays.
    const uint64_t keep = uint64_t(_keepGenerations);
    for (const std::optional<uint64_t> previous : {std::optional<uint64_t>(_generation), pointed}) {
        if (!previous || *previous == 0 || next <= keep) {
            continue;
        }
        const uint64_t last = std::min(*previous, next - keep);
        for (uint64_t old = *previous >= keep ? *previous + 1 - keep : 1; old <= last; ++old) {
            RemoveIfReadable(old);
        }
    }
    _generation = next;
    _changed = false;
    _failing = false;
    return true;
}

void SnapshotKeyValueStore::RemoveIfReadable(uint64_t generation) {
    const std::string slot = GenerationSlot(generation);
    const std::optional<std::string> snapshot = _slots.Read(slot);
    MemoryKeyValueStore values;
    if (snapshot && Decode(*snapshot, values)) {
        _slots.Remove(slot);
    }
}

// Marks a change even when the value is the same, so the next Flush writes a full snapshot; the
// other setters and the deletes do likewise.
void SnapshotKeyValueStore::SetInt(std::string_view key, int32_t value) {
    _values.SetInt(key, value);
    Changed();
}

int32_t SnapshotKeyValueStore::GetInt(std::string_view key, int32_t def) const {
    return _values.GetInt(key, def);
}

void SnapshotKeyValueStore::SetFloat(std::string_view key, float value) {
    _values.SetFloat(key, value);
    Changed();
}

float SnapshotKeyValueStore::GetFloat(std::string_view key, float def) const {
    return _values.GetFloat(key, def);
}

void SnapshotKeyValueStore::SetString(std::string_view key, std::string_view value) {
    _values.SetString(key, value);
    Changed();
}

std::string SnapshotKeyValueStore::GetString(std::string_view key, std::string_view def) const {
    return _values.GetString(key, def);
}

bool SnapshotKeyValueStore::HasKey(std::string_view key) const {
    return _values.HasKey(key);
}

void SnapshotKeyValueStore::DeleteKey(std::string_view key) {
    _values.DeleteKey(key);
    Changed();
}

// The slots keep the old values until a flush writes a snapshot of 0 values in their place.
void SnapshotKeyValueStore::DeleteAll() {
    _values.DeleteAll();
    Changed();
}

} // namespace wf
