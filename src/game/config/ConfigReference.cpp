/*
 * Maps a reference kind to its catalogue question and to the words that name it in messages.
 */
#include "game/config/ConfigReference.h"

namespace wf {

const std::function<bool(std::string_view)>& ConfigNameCatalog::For(ConfigReferenceKind kind) const {
    switch (kind) {
    case ConfigReferenceKind::Sprite:
        return Sprite;
    case ConfigReferenceKind::Material:
        return Material;
    case ConfigReferenceKind::AudioClip:
        return AudioClip;
    case ConfigReferenceKind::Template:
        // Template shares the return after the switch, so every path gives a value; with no
        // default label, a compiler can warn when a new kind is left out.
        break;
    }
    return Template;
}

std::string_view ConfigReferenceKindName(ConfigReferenceKind kind) {
    switch (kind) {
    case ConfigReferenceKind::Sprite:
        return "sprite";
    case ConfigReferenceKind::Material:
        return "material";
    case ConfigReferenceKind::AudioClip:
        return "audio clip";
    case ConfigReferenceKind::Template:
        break;
    }
    return "object template";
}

} // namespace wf
