#include "platform/text/FontSet.h"

#include <filesystem>
#include <system_error>

namespace wf {

FontPaths FontPaths::System() {
    FontPaths paths{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
#ifndef __EMSCRIPTEN__
    // An installed game carries its own copies (the CJK one cut to the game's texts) in
    // <program>/../share/wayfare/fonts; the build tree has none there and reads Debian's.
    std::error_code ec;
    const std::filesystem::path shipped =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() /
        "share/wayfare/fonts";
    if (!ec && std::filesystem::is_directory(shipped, ec)) {
        for (std::string* path : {&paths.Regular, &paths.Bold, &paths.Fallback}) {
            *path = (shipped / std::filesystem::path(*path).filename()).string();
        }
    }
#endif
    return paths;
}

FontSet::FontSet(const FontPaths& paths)
    : _fallback(Font::Load(paths.Fallback)), _regular(Font::Load(paths.Regular)),
      _bold(Font::Load(paths.Bold)) {
    _regular->SetFallback(_fallback.get());
    _bold->SetFallback(_fallback.get());
}

} // namespace wf
