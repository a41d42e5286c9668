// How values of each C++ type are written to and read from JSON: the building blocks of saved
// records (JsonRecord) and of the designers' content files.
//
// JsonCodec<T> has `static void Write(JsonWriter& out, const T& value)`, which appends the value's
// text without building a document (saves happen during play), and
// `static void Read(const Json& in, T& value, JsonReadContext& ctx)`; a read that finds the wrong
// kind of value throws JsonReadError naming the member's path and what was expected. A context made
// to collect catches that error at each member and array element, keeps it, and reads on, so a
// content file reports every fault at once; by default the first fault ends the read. Covered here:
// bool, integers (range-checked), float and double, text, enumerations (by name when EnumNames<E>
// is specialised, else by number), std::vector, std::array, std::optional, maps keyed by text or
// by a named enumeration, ObservableValue (as {"value": ...}) and every record that lists its
// fields with `template <class F> void Fields(F& f) { f("Name", Name); ... }` (a field listed as
// `f("Name", Name, JsonRequired)` must be present; others keep their initial value when absent).
// A read goes over the value already there: a vector's elements over the ones at their indexes
// (those beyond start from a default element), so a record read over a new one keeps the new one's
// value wherever a member is absent or does not read.
//
// Numbers: a double that holds a whole number below 2^53 is written as a JSON integer (500, not
// 500.0); other doubles with the shortest digits that read back to the same double; floats with the
// shortest digits that read back to the same float; NaN and the infinities as the strings "NaN",
// "Infinity" and "-Infinity", which JSON has no numbers for.
#pragma once

#include "framework/modules/JsonWriter.h"
#include "platform/reactive/ObservableValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace wf {

using Json = nlohmann::ordered_json;

// A member that does not hold what its field needs.
class JsonReadError : public std::runtime_error {
public:
    // what() is "<path>: expected <expected>, found <found>" (without "<path>: " at the top level).
    JsonReadError(std::string path, std::string expected, std::string found);
    // A member a record requires is absent: what() is "<path>: missing", Expected() and Found() empty.
    static JsonReadError Missing(std::string path);

    const std::string& Path() const { return _path; }
    const std::string& Expected() const { return _expected; }
    const std::string& Found() const { return _found; }

private:
    JsonReadError(std::string path, std::string_view message);

    std::string _path;
    std::string _expected;
    std::string _found;
};

// Where a read is, for messages, what it met that no field asked for, and, when collecting, every
// fault it met.
class JsonReadContext {
public:
    // StopAtFirst suits saved records (a broken one is not used at all); CollectAll suits content,
    // whose designer wants every fault of a file in one go.
    enum class Mode { StopAtFirst, CollectAll };

    explicit JsonReadContext(Mode mode = Mode::StopAtFirst) : _mode(mode) {}

    // "Sounds.UIButtonClick.Volume", "CitiesData[3].Grade"; empty at the top.
    std::string Path() const;
    // For codecs of one value made of parts (a point, a curve): the first fault of the value ends it.
    void Push(std::string_view member);
    void PushIndex(size_t index);
    void Pop() { _parts.pop_back(); }

    // Runs read() with the member / element on the path. When collecting, a JsonReadError inside
    // is kept and the read goes on with the caller's next member; otherwise it passes up.
    template <class Read> void AtMember(std::string_view member, Read&& read) {
        Within(Part{std::string(member), 0, false}, read);
    }
    template <class Read> void AtIndex(size_t index, Read&& read) { Within(Part{{}, index, true}, read); }
    // Runs read() at the current path, keeping its fault when collecting (the top of a document).
    template <class Read> void Guarded(Read&& read) {
        const size_t depth = _parts.size();
        try {
            read();
        } catch (const JsonReadError& e) {
            if (_mode == Mode::StopAtFirst) {
                throw;
            }
            _parts.resize(depth); // a part's own Push has no Pop after its throw
            _faults.push_back(e);
        }
    }

    // Throws JsonReadError at the current path.
    [[noreturn]] void Fail(std::string expected, const Json& found) const;
    [[noreturn]] void FailText(std::string expected, std::string found) const;

    // The faults kept while collecting, in reading order (always empty when stopping at the first).
    const std::vector<JsonReadError>& Faults() const { return _faults; }

    // Members of records that no field reads (ignored, but content loaders warn about typos).
    std::vector<std::string> UnknownMembers;

private:
    // A member's name or an element's index; spelt out only when a path is asked for (a fault,
    // an unknown member), since a large file has hundreds of thousands of elements.
    struct Part {
        std::string Member;
        size_t Index = 0;
        bool IsIndex = false;
    };

    template <class Read> void Within(Part part, Read& read) {
        _parts.push_back(std::move(part));
        Guarded(read);
        _parts.pop_back();
    }

    Mode _mode;
    std::vector<Part> _parts;
    std::vector<JsonReadError> _faults;
};

// "a string \"abc\"", "the number 1.5", "an object": what a JSON value is, for messages.
std::string DescribeJson(const Json& value);

// Reads a number (or one of the three special strings); throws at the context's path otherwise.
double ReadJsonDouble(const Json& in, JsonReadContext& ctx);

// Specialise with `static constexpr std::array<std::string_view, N> Names{...}` (index = value) to
// write an enumeration by name.
template <class E> struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::Names;
};

// The name of an enumeration value, or its number when it has none.
template <class E> std::string EnumName(E value) {
    if constexpr (NamedEnum<E>) {
        auto i = static_cast<size_t>(value);
        if (i < EnumNames<E>::Names.size()) {
            return std::string(EnumNames<E>::Names[i]);
        }
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <class E> std::optional<E> EnumFromName(std::string_view name) {
    for (size_t i = 0; i < EnumNames<E>::Names.size(); ++i) {
        if (EnumNames<E>::Names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

template <class E> std::string EnumChoices() {
    std::string out;
    for (size_t i = 0; i < EnumNames<E>::Names.size(); ++i) {
        out += (i ? ", \"" : "one of \"") + std::string(EnumNames<E>::Names[i]) + "\"";
    }
    return out;
}

template <class T, class Enable = void> struct JsonCodec;

// Marks a field whose member the JSON must hold: `f("Position", Position, JsonRequired)`.
struct JsonRequiredField {};
inline constexpr JsonRequiredField JsonRequired{};

namespace detail {
// Lets the record concept ask whether Fields accepts a visitor.
struct FieldProbe {
    template <class V> void operator()(const char*, V&) {}
    template <class V> void operator()(const char*, V&, JsonRequiredField) {}
};
} // namespace detail

template <class T>
concept JsonFieldsRecord = requires(T& t, detail::FieldProbe& p) {
    t.Fields(p);
};

template <> struct JsonCodec<bool> {
    static void Write(JsonWriter& out, bool v) { out.Bool(v); }
    static void Read(const Json& in, bool& v, JsonReadContext& ctx) {
        if (!in.is_boolean()) {
            ctx.Fail("true or false", in);
        }
        v = in.get<bool>();
    }
};

template <class T> struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(JsonWriter& out, T v) { out.Integer(v); }
    static void Read(const Json& in, T& v, JsonReadContext& ctx) {
        if (in.is_number_unsigned()) {
            auto u = in.get<uint64_t>();
            if (u <= uint64_t(std::numeric_limits<T>::max())) {
                v = T(u);
                return;
            }
        } else if (in.is_number_integer()) {
            auto s = in.get<int64_t>();
            if (std::cmp_greater_equal(s, std::numeric_limits<T>::min()) &&
                std::cmp_less_equal(s, std::numeric_limits<T>::max())) {
                v = T(s);
                return;
            }
        }
        ctx.Fail("an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                     std::to_string(std::numeric_limits<T>::max()),
                 in);
    }
};

template <> struct JsonCodec<double> {
    static void Write(JsonWriter& out, double v) { out.Number(v); }
    static void Read(const Json& in, double& v, JsonReadContext& ctx) { v = ReadJsonDouble(in, ctx); }
};

template <> struct JsonCodec<float> {
    static void Write(JsonWriter& out, float v) { out.Number(v); }
    static void Read(const Json& in, float& v, JsonReadContext& ctx) {
        double d = ReadJsonDouble(in, ctx);
        if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max())) {
            ctx.Fail("a number within float range", in);
        }
        v = float(d);
    }
};

template <> struct JsonCodec<std::string> {
    static void Write(JsonWriter& out, const std::string& v) { out.String(v); }
    static void Read(const Json& in, std::string& v, JsonReadContext& ctx) {
        if (!in.is_string()) {
            ctx.Fail("a string", in);
        }
        v = in.get<std::string>();
    }
};

template <class E> struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static void Write(JsonWriter& out, E v) {
        if constexpr (NamedEnum<E>) {
            out.String(EnumName(v));
        } else {
            out.Integer(static_cast<U>(v));
        }
    }
    static void Read(const Json& in, E& v, JsonReadContext& ctx) {
        if constexpr (NamedEnum<E>) {
            if (in.is_string()) {
                if (auto e = EnumFromName<E>(in.get<std::string>())) {
                    v = *e;
                    return;
                }
            }
            ctx.Fail(EnumChoices<E>(), in);
        } else {
            U u{};
            JsonCodec<U>::Read(in, u, ctx);
            v = static_cast<E>(u);
        }
    }
};

namespace detail {
// An array of the elements in order (std::vector and std::array).
template <class Range> void WriteElements(JsonWriter& out, const Range& items) {
    out.BeginArray();
    for (const auto& item : items) {
        JsonCodec<typename Range::value_type>::Write(out, item);
    }
    out.EndArray();
}
} // namespace detail

template <class T> struct JsonCodec<std::vector<T>> {
    static void Write(JsonWriter& out, const std::vector<T>& v) { detail::WriteElements(out, v); }
    static void Read(const Json& in, std::vector<T>& v, JsonReadContext& ctx) {
        if (!in.is_array()) {
            ctx.Fail("an array", in);
        }
        // Each element is read over the one already at its index, so a stored record read over a new
        // one keeps the new element's value for a member that does not read; elements beyond start
        // from a default one. A plain value beyond them that does not read has no value to keep and
        // is left out (a 0 put in its place would be a real id, a road to city 0). Read into a
        // copy: a fault that ends the read leaves v as it was.
        const size_t kept = std::min(v.size(), in.size());
        std::vector<T> out(v.begin(), v.begin() + std::ptrdiff_t(kept));
        out.resize(in.size());
        std::vector<size_t> unread;
        for (size_t i = 0; i < in.size(); ++i) {
            const size_t faults = ctx.Faults().size();
            ctx.AtIndex(i, [&] { JsonCodec<T>::Read(in[i], out[i], ctx); });
            if constexpr (std::is_arithmetic_v<T>) {
                if (i >= kept && ctx.Faults().size() != faults) {
                    unread.push_back(i);
                }
            }
        }
        for (auto i = unread.rbegin(); i != unread.rend(); ++i) {
            out.erase(out.begin() + std::ptrdiff_t(*i));
        }
        v = std::move(out);
    }
};

template <class T, size_t N> struct JsonCodec<std::array<T, N>> {
    static void Write(JsonWriter& out, const std::array<T, N>& v) { detail::WriteElements(out, v); }
    static void Read(const Json& in, std::array<T, N>& v, JsonReadContext& ctx) {
        if (!in.is_array() || in.size() != N) {
            ctx.Fail("an array of " + std::to_string(N), in);
        }
        for (size_t i = 0; i < N; ++i) {
            ctx.AtIndex(i, [&] { JsonCodec<T>::Read(in[i], v[i], ctx); });
        }
    }
};

template <class T> struct JsonCodec<std::optional<T>> {
    static void Write(JsonWriter& out, const std::optional<T>& v) {
        if (v) {
            JsonCodec<T>::Write(out, *v);
        } else {
            out.Null();
        }
    }
    static void Read(const Json& in, std::optional<T>& v, JsonReadContext& ctx) {
        if (in.is_null()) {
            v.reset();
            return;
        }
        T value{};
        JsonCodec<T>::Read(in, value, ctx);
        v = std::move(value);
    }
};

// Maps keyed by text, or by an enumeration with names: a JSON object.
template <class K, class V> struct JsonCodec<std::map<K, V>> {
    static_assert(std::is_same_v<K, std::string> || NamedEnum<K>,
                  "map keys must be text or named enumerations");
    static std::string KeyText(const K& k) {
        if constexpr (std::is_same_v<K, std::string>) {
            return k;
        } else {
            return EnumName(k);
        }
    }
    static void Write(JsonWriter& out, const std::map<K, V>& v) {
        out.BeginObject();
        for (const auto& [k, value] : v) {
            out.Key(KeyText(k));
            JsonCodec<V>::Write(out, value);
        }
        out.EndObject();
    }
    static void Read(const Json& in, std::map<K, V>& v, JsonReadContext& ctx) {
        if (!in.is_object()) {
            ctx.Fail("an object", in);
        }
        std::map<K, V> out;
        for (const auto& item : in.items()) {
            // Named, not bound: clang 14 (the checks' compiler) cannot capture a structured binding.
            const std::string& name = item.key();
            const Json& value = item.value();
            ctx.AtMember(name, [&] {
                K key{};
                if constexpr (std::is_same_v<K, std::string>) {
                    key = name;
                } else {
                    auto e = EnumFromName<K>(name);
                    if (!e) {
                        ctx.FailText("a key that is " + EnumChoices<K>(), "\"" + name + "\"");
                    }
                    key = *e;
                }
                JsonCodec<V>::Read(value, out[key], ctx);
            });
        }
        v = std::move(out);
    }
};

// An ObservableValue is saved as {"value": ...}; a bare value is read too (designers write
// "BackgroundColor": "#1B2A3A"). Reading sets the value, telling its subscribers.
template <class T> struct JsonCodec<ObservableValue<T>> {
    static void Write(JsonWriter& out, const ObservableValue<T>& v) {
        out.BeginObject();
        out.Key("value");
        JsonCodec<T>::Write(out, v.Value());
        out.EndObject();
    }
    static void Read(const Json& in, ObservableValue<T>& v, JsonReadContext& ctx) {
        T value = v.Value();
        if (in.is_object()) {
            auto it = in.find("value");
            if (it == in.end()) {
                return;
            }
            ctx.AtMember("value", [&] { JsonCodec<T>::Read(*it, value, ctx); });
        } else {
            JsonCodec<T>::Read(in, value, ctx);
        }
        v.SetValue(std::move(value));
    }
};

namespace detail {
struct JsonFieldWriter {
    JsonWriter& out;
    template <class V> void operator()(const char* name, V& value) {
        out.Key(name);
        JsonCodec<std::remove_const_t<V>>::Write(out, value);
    }
    template <class V> void operator()(const char* name, V& value, JsonRequiredField) {
        (*this)(name, value);
    }
};

struct JsonFieldReader {
    const Json& in;
    JsonReadContext& ctx;
    std::vector<std::string_view> seen;
    template <class V> void operator()(const char* name, V& value) {
        seen.emplace_back(name);
        auto it = in.find(name);
        if (it == in.end()) {
            return; // a missing member keeps the record's own initial value
        }
        ctx.AtMember(name, [&] { JsonCodec<V>::Read(*it, value, ctx); });
    }
    template <class V> void operator()(const char* name, V& value, JsonRequiredField) {
        if (!in.contains(name)) {
            ctx.AtMember(name, [&] { throw JsonReadError::Missing(ctx.Path()); });
        }
        (*this)(name, value);
    }
};
} // namespace detail

template <JsonFieldsRecord T> struct JsonCodec<T> {
    static void Write(JsonWriter& out, const T& v) {
        out.BeginObject();
        detail::JsonFieldWriter w{out};
        // Fields is one visitor for both directions; the writer only reads through the references.
        const_cast<T&>(v).Fields(w);
        out.EndObject();
    }
    static void Read(const Json& in, T& v, JsonReadContext& ctx) {
        if (!in.is_object()) {
            ctx.Fail("an object", in);
        }
        detail::JsonFieldReader r{in, ctx, {}};
        v.Fields(r);
        for (const auto& [name, value] : in.items()) {
            bool known = false;
            for (auto s : r.seen) {
                known = known || s == name;
            }
            if (!known) {
                ctx.Push(name);
                ctx.UnknownMembers.push_back(ctx.Path());
                ctx.Pop();
            }
        }
    }
};

} // namespace wf
