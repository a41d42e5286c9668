// How deep a JSON text nests, checked before it is parsed.
//
// The JSON library builds, copies and compares documents by recursion, so a text of a few hundred
// kilobytes of '[' overflows the stack wherever such a document is touched. No file the game reads
// nests deeper than a handful of levels, so every JSON reader (saved records, the map, the config
// records, the UI record, script lines) refuses a deeper text as a fault of that text, with this one
// check, before the parser sees it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wf {

// The deepest nesting of arrays and objects any reader accepts.
inline constexpr int MaxJsonNesting = 64;

// Why the text nests too deep ("arrays and objects nested deeper than 64 levels, at byte 70"), or
// nullopt. Brackets inside strings do not count; a text that is not JSON otherwise is left to the
// parser to report.
std::optional<std::string> JsonNestingFault(std::string_view text, int maxDepth = MaxJsonNesting);

} // namespace wf
