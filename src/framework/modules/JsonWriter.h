// JsonWriter: appends the compact JSON text of values to one string as codecs write them, with no
// document built in between, so saving the largest continent is one pass over its record and a
// few reallocations of one string.
//
// Owns nothing: the caller's string receives the text. A codec writes exactly one value per call:
// a scalar, or an array or object opened and closed around its elements (each member of an object
// starts with Key). The commas come by themselves. The text is byte for byte what a compact dump
// of the same values by nlohmann gives, so saves read by earlier builds and written by them match:
// integers in decimal, doubles as JsonCodec describes (whole numbers below 2^53 as integers,
// others in nlohmann's shortest round-trip form, NaN and the infinities as strings), text with
// JSON's escapes and any bytes that are not valid UTF-8 replaced by U+FFFD.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace wf {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : _out(out) {}

    void Null();
    void Bool(bool value);
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void Integer(T value) {
        using Wide = std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>;
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, Wide(value)).ptr;
        Scalar(std::string_view(buffer, size_t(end - buffer)));
    }
    void Number(double value);
    // The shortest digits of the float itself (0.05f is written 0.05, not the longer expansion of
    // its binary value), then written as that double.
    void Number(float value);
    void String(std::string_view value);

    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void BeginObject() { Open('{'); }
    void Key(std::string_view name);
    void EndObject() { Close('}'); }

private:
    void Separate() {
        if (_afterValue) {
            _out += ',';
        }
    }
    void Scalar(std::string_view text) {
        Separate();
        _out += text;
        _afterValue = true;
    }
    void Open(char bracket) {
        Separate();
        _out += bracket;
        _afterValue = false;
    }
    void Close(char bracket) {
        _out += bracket;
        _afterValue = true;
    }
    void Quoted(std::string_view text);

    std::string& _out;
    bool _afterValue = false; // a value has ended at this level, so the next one needs a comma
};

} // namespace wf
