/*
 * Loads the CJK font and the two Latin faces, then makes both Latin faces fall back to the CJK one
 * before a caller can reach them.
 */
#include "platform/text/FontSet.h"

namespace wf {

FontPaths FontPaths::System() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
}

FontSet::FontSet(const FontPaths& paths)
    : _fallback(Font::Load(paths.Fallback)), _regular(Font::Load(paths.Regular)),
      _bold(Font::Load(paths.Bold)) {
    _regular->SetFallback(_fallback.get());
    _bold->SetFallback(_fallback.get());
}

} // namespace wf
