// wayfare-appicon: paints the game's icon as PNG files, one a size, for the desktop entry and the web
// app's manifest. The build runs it (natively, and under node in the browser build), so no image
// file is kept in the repository.
//
//   wayfare-appicon OUT_DIR SIZE...      writes OUT_DIR/wayfare-SIZE.png for each size
#include "game/art/AppIconArt.h"
#include "platform/art/PngWriter.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: wayfare-appicon OUT_DIR SIZE...\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    for (int i = 2; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (fault != std::errc() || end != text.data() + text.size() || size < 1 || size > 4096) {
            std::fprintf(stderr, "wayfare-appicon: a size is 1 to 4096 pixels, not '%s'\n", argv[i]);
            return 2;
        }
        const std::string file = (out / ("wayfare-" + std::string(text) + ".png")).string();
        if (!wf::WritePng(file, size, size, wf::art::AppIconRgba(size).data())) {
            return 1;
        }
    }
    return 0;
}
