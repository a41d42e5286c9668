// The JSON text of a record: one object, one member per field in declaration order, no
// indentation. Used for saved player data and for the designers' content files.
//
// A record lists its fields once, for both directions:
//   struct CitySaveData {
//       int Grade = 0;
//       std::vector<int> ConnectedCities;
//       template <class F> void Fields(F& f) { f("Grade", Grade); f("ConnectedCities", ConnectedCities); }
//   };
// Reading starts from the record as the caller gives it (normally freshly constructed) and
// overwrites each field whose member is present; members no field reads are ignored (and listed in
// the context for loaders that warn about them). Value encodings are those of JsonCodec.
#pragma once

#include "framework/modules/JsonCodec.h"

#include <string>
#include <string_view>

namespace wf {

class JsonRecord {
public:
    // Compact text; text fields that are not valid UTF-8 are written with replacement characters
    // rather than failing the whole save.
    template <class T> static std::string ToText(const T& value) {
        std::string text;
        JsonWriter out(text);
        JsonCodec<T>::Write(out, value);
        return text;
    }

    // Overwrites value's fields from the JSON. A context that stops at the first fault throws
    // JsonReadError there (the record may then be partly overwritten: read into a fresh one); one
    // that collects keeps every fault in ctx.Faults() and reads everything else.
    template <class T> static void FromJson(const Json& in, T& value, JsonReadContext& ctx) {
        ctx.Guarded([&] { JsonCodec<T>::Read(in, value, ctx); });
    }
    template <class T> static void FromJson(const Json& in, T& value) {
        JsonReadContext ctx;
        FromJson(in, value, ctx);
    }

    // Parses and reads; text that is not JSON is a JsonReadError with the parser's message.
    template <class T> static void FromText(std::string_view text, T& value, JsonReadContext& ctx) {
        ctx.Guarded([&] { JsonCodec<T>::Read(Parse(text), value, ctx); });
    }
    template <class T> static void FromText(std::string_view text, T& value) {
        JsonReadContext ctx;
        FromText(text, value, ctx);
    }

    // The JSON of the text; throws JsonReadError("", "valid JSON", <parser message>) when it is not,
    // a number beyond a double's range and arrays or objects nested deeper than MaxJsonNesting
    // included.
    static Json Parse(std::string_view text);
};

} // namespace wf
