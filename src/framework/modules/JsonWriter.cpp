#include "framework/modules/JsonWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace wf {

void JsonWriter::Null() {
    Scalar("null");
}

void JsonWriter::Bool(bool value) {
    Scalar(value ? "true" : "false");
}

void JsonWriter::Number(double value) {
    if (std::isnan(value)) {
        String("NaN");
        return;
    }
    if (std::isinf(value)) {
        String(value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    constexpr double ExactIntegers = 9007199254740992.0; // 2^53
    if (value == std::trunc(value) && std::fabs(value) < ExactIntegers &&
        !(value == 0.0 && std::signbit(value))) {
        Integer(int64_t(value));
        return;
    }
    // nlohmann's own formatter (Grisu2, its exponent style): std::to_chars is sometimes a digit
    // shorter or picks another shortest form, and saved text must not change between builds.
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    Scalar(std::string_view(buffer, size_t(end - buffer)));
}

void JsonWriter::Number(float value) {
    if (!std::isfinite(value)) {
        Number(double(value));
        return;
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double shortest = 0.0;
    std::from_chars(buffer, end, shortest);
    Number(shortest);
}

void JsonWriter::String(std::string_view value) {
    Separate();
    Quoted(value);
    _afterValue = true;
}

namespace {

// Bytes that a quoted text can hold as themselves: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> PlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[size_t(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

bool IsPlain(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return PlainBytes[(unsigned char)c]; });
}

} // namespace

void JsonWriter::Key(std::string_view name) {
    Separate();
    // A record writes a member name for every member of every element: the names are plain, and
    // each is put down in one piece.
    if (IsPlain(name)) {
        const size_t at = _out.size();
        _out.resize(at + name.size() + 3);
        char* to = _out.data() + at;
        to[0] = '"';
        std::memcpy(to + 1, name.data(), name.size());
        to[name.size() + 1] = '"';
        to[name.size() + 2] = ':';
    } else {
        Quoted(name);
        _out += ':';
    }
    _afterValue = false;
}

void JsonWriter::Quoted(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (!ascii) {
        // Text beyond ASCII is rare in a save (a player's name): the library checks its UTF-8 and
        // replaces what is broken exactly as every earlier save did, rather than a second decoder here.
        _out += nlohmann::ordered_json(std::string(text))
                    .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    _out += '"';
    size_t run = 0; // start of the characters not yet copied
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = (unsigned char)text[i];
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        _out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            _out += "\\\"";
            break;
        case '\\':
            _out += "\\\\";
            break;
        case '\b':
            _out += "\\b";
            break;
        case '\f':
            _out += "\\f";
            break;
        case '\n':
            _out += "\\n";
            break;
        case '\r':
            _out += "\\r";
            break;
        case '\t':
            _out += "\\t";
            break;
        default:
            _out += "\\u00";
            _out += Hex[c >> 4];
            _out += Hex[c & 15];
        }
    }
    _out.append(text, run, text.size() - run);
    _out += '"';
}

} // namespace wf
