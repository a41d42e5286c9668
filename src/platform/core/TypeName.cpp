/*
 * Demangles compiler type names through the C++ ABI and, for the short form, cuts the leading
 * namespaces. A name that cannot be demangled goes on as it came.
 */
#include "platform/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace wf {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The ABI call allocates its result with malloc, so free has to release it.
    std::unique_ptr<char, decltype(&std::free)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    &std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

void EraseAll(std::string& s, const std::string& what) {
    // The search resumes at the erased spot, where the following text has moved up.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) {
        s.erase(at, what.size());
    }
}

} // namespace

std::string FullTypeName(const std::type_info& type) {
    return Demangle(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    return ShortTypeNameFromMangled(type.name());
}

std::string ShortTypeNameFromMangled(const char* mangled) {
    std::string full = Demangle(mangled);
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && full[i + 1] == ':') {
            // Only separators at depth 0 move the cut: "wf::A<wf::B>" is cut at 4, leaving
            // "A<wf::B>" for EraseAll.
            cut = i + 2;
        }
    }
    std::string shortName = full.substr(cut);
    EraseAll(shortName, "wf::");
    return shortName;
}

} // namespace wf
