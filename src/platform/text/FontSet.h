// The game's three fonts, loaded once: regular and bold Latin faces, both backed by a CJK font.
//
// Owns the fonts and wires the fallback chain (regular -> CJK, bold -> CJK), so any text, the
// Chinese loader line included, finds its glyphs. A missing file is reported by Font::Load and
// replaced by its placeholder; the set is always usable.
#pragma once

#include "platform/text/Font.h"

#include <memory>
#include <string>

namespace wf {

struct FontPaths {
    std::string Regular;
    std::string Bold;
    std::string Fallback;

    // The fonts the game ships with: the installed copies beside the program, else Debian's.
    static FontPaths System();
};

class FontSet {
public:
    explicit FontSet(const FontPaths& paths = FontPaths::System());

    Font& Regular() { return *_regular; }
    Font& Bold() { return *_bold; }
    // The CJK font behind both.
    Font& Fallback() { return *_fallback; }

private:
    std::unique_ptr<Font> _fallback; // declared first: the others observe it
    std::unique_ptr<Font> _regular;
    std::unique_ptr<Font> _bold;
};

} // namespace wf
