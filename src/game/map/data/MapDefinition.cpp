/*
 * Turns a decoration kind into its text name.
 */
#include "game/map/data/MapDefinition.h"

namespace wf {

const char* DecorKindName(DecorKind kind) {
    switch (kind) {
    case DecorKind::Tree:
        return "Tree";
    case DecorKind::Pine:
        return "Pine";
    case DecorKind::Hill:
        return "Hill";
    case DecorKind::Rock:
        return "Rock";
    }
    // Reached only when kind holds no named enumerator.
    return "?";
}

} // namespace wf
