// Readable type names for log lines: the full name (with namespace) and the short one without it.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace wf {

// The demangled name of a type with its namespaces ("wf::MConfig").
std::string FullTypeName(const std::type_info& type);
// The name after the last namespace separator outside template arguments, with the game's own
// namespace dropped inside them too ("wf::Manager<wf::MConfig>" -> "Manager<MConfig>").
std::string ShortTypeName(const std::type_info& type);

// The same from a mangled name (what std::type_index::name gives).
std::string ShortTypeNameFromMangled(const char* mangled);

template <class T> std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T> std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace wf
