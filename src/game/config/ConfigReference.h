// Names in configuration records that stand for things made elsewhere (atlas sprites, materials,
// sound clips, object templates), and the check that each name exists.
//
// Records keep the names; whoever owns a registry answers whether a name is in it. The loader asks
// every record for its references, so an unknown name is reported with the file and the field.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum class ConfigReferenceKind { Sprite, Material, AudioClip, Template };

struct ConfigReference {
    ConfigReferenceKind Kind = ConfigReferenceKind::Sprite;
    std::string Path; // the field, as in read errors: "SpriteSets.Blue.CarSprite"
    std::string Name;
};

// One "is this name known?" question per kind; an empty function leaves that kind unchecked.
struct ConfigNameCatalog {
    std::function<bool(std::string_view)> Sprite;
    std::function<bool(std::string_view)> Material;
    std::function<bool(std::string_view)> AudioClip;
    std::function<bool(std::string_view)> Template;

    // The question for a kind (may be empty).
    const std::function<bool(std::string_view)>& For(ConfigReferenceKind kind) const;
};

// "sprite", "material", "audio clip", "object template".
std::string_view ConfigReferenceKindName(ConfigReferenceKind kind);

// Problems a record finds in its own values after it has been read.
struct ConfigIssues {
    std::vector<std::string> Errors;   // stop start-up
    std::vector<std::string> Warnings; // reported, the game goes on
};

} // namespace wf
