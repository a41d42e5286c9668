#include "platform/backend/web/LocalStorageSlots.h"

#include <cstdlib>
#include <emscripten.h>
#include <memory>
#include <string>

namespace wf {

namespace {

// Names and texts travel as UTF-8 with their lengths (a text may hold any bytes of ours, though
// the snapshot store writes only ASCII). A missing item reads as null; a storage that cannot be
// reached at all (site data off) reads as missing and refuses every write.
// clang-format off
EM_JS(char*, StorageGetItem, (const char* name, int nameLength), {
    let text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(name, nameLength));
    } catch (e) {
        text = null;
    }
    if (text === null) {
        return 0;
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, StorageSetItem, (const char* name, int nameLength, const char* text, int textLength), {
    try {
        window.localStorage.setItem(UTF8ToString(name, nameLength), UTF8ToString(text, textLength));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, StorageRemoveItem, (const char* name, int nameLength), {
    try {
        window.localStorage.removeItem(UTF8ToString(name, nameLength));
    } catch (e) {
    }
});
// clang-format on

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};

} // namespace

std::optional<std::string> LocalStorageSlots::Read(std::string_view name) const {
    const std::unique_ptr<char, FreeText> text(StorageGetItem(name.data(), int(name.size())));
    if (!text) {
        return std::nullopt;
    }
    return std::string(text.get());
}

bool LocalStorageSlots::Write(std::string_view name, std::string_view text) {
    return !_stopped && StorageSetItem(name.data(), int(name.size()), text.data(), int(text.size())) != 0;
}

void LocalStorageSlots::Remove(std::string_view name) {
    if (_stopped) {
        return;
    }
    StorageRemoveItem(name.data(), int(name.size()));
}

} // namespace wf
