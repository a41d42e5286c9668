/*
 * Turns a fault met while reading JSON into an exception that says where it happened and what was
 * there, and reads floating-point values. The context holds the current position as a stack of
 * parts. When a read fails, Fail joins that stack into a path, has DescribeJson word the offending
 * value, and throws both in a JsonReadError. ReadJsonDouble reports its own faults the same way.
 */
#include "framework/modules/JsonCodec.h"

namespace wf {

// The base class is initialised before the members, so the message is built from the three strings
// before they are moved from.
JsonReadError::JsonReadError(std::string path, std::string expected, std::string found)
    : std::runtime_error((path.empty() ? std::string() : path + ": ") + "expected " + expected + ", found " +
                         found),
      _path(std::move(path)), _expected(std::move(expected)), _found(std::move(found)) {}

JsonReadError::JsonReadError(std::string path, std::string_view message)
    : std::runtime_error((path.empty() ? std::string() : path + ": ") + std::string(message)),
      _path(std::move(path)) {}

JsonReadError JsonReadError::Missing(std::string path) {
    return JsonReadError(std::move(path), "missing");
}

std::string JsonReadContext::Path() const {
    std::string out;
    for (const Part& p : _parts) {
        if (p.IsIndex) {
            out += "[" + std::to_string(p.Index) + "]";
            continue;
        }
        // The dot goes before a member unless it comes first, and never before an index: parts A,
        // 3, B give "A", "A[3]", then "A[3].B".
        if (!out.empty()) {
            out += '.';
        }
        out += p.Member;
    }
    return out;
}

void JsonReadContext::Push(std::string_view member) {
    _parts.push_back(Part{std::string(member), 0, false});
}

void JsonReadContext::PushIndex(size_t index) {
    _parts.push_back(Part{{}, index, true});
}

void JsonReadContext::Fail(std::string expected, const Json& found) const {
    throw JsonReadError(Path(), std::move(expected), DescribeJson(found));
}

void JsonReadContext::FailText(std::string expected, std::string found) const {
    throw JsonReadError(Path(), std::move(expected), std::move(found));
}

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
        std::string s = value.get<std::string>();
        // The limit counts bytes, so the cut can split a multi-byte UTF-8 character; the replace
        // handler below keeps dump from throwing on the broken tail.
        if (s.size() > 40) {
            s = s.substr(0, 40) + "...";
        }
        return "the string " + Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "the number " + value.dump();
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array of " + std::to_string(value.size()); // the count is what a wrong one gets wrong
    default:
        return "an unreadable value";
    }
}

double ReadJsonDouble(const Json& in, JsonReadContext& ctx) {
    if (in.is_number()) {
        return in.get<double>();
    }
    if (in.is_string()) {
        const auto& s = in.get_ref<const std::string&>();
        if (s == "NaN") {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (s == "Infinity") {
            return std::numeric_limits<double>::infinity();
        }
        if (s == "-Infinity") {
            return -std::numeric_limits<double>::infinity();
        }
    }
    // Fail always throws, so no path leaves without a value. Any other string, even "nan", ends
    // here because the match is exact.
    ctx.Fail("a number", in);
}

} // namespace wf
