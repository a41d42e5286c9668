// The UI's configuration record: which entity templates the UIManager builds (in order, and
// whether at start-up all at once) and which transition templates it makes under which keys.
//
// Entries name templates of the TemplateRegistry. Validate checks, on a probe instance of each
// template, that an entity template carries a UIEntity and a transition template a UITransition;
// an entry that does not is reported and loses its template (the manager then skips it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

struct ObjectTemplate;
class Scene;

struct UIEntityData {
    // The template whose root carries one UIEntity-derived behaviour; may be empty.
    const ObjectTemplate* Template = nullptr;
    // Built in the manager's first frame, together with the other start-up entries.
    bool LoadAtStartUp = false;
};

class UIConfig {
public:
    std::vector<UIEntityData> UIEntities;
    // Transition templates by key; a key may be left without a template.
    std::map<std::string, const ObjectTemplate*> Transitions;

    // Reports and clears every entry whose template lacks its behaviour; probes are built under
    // an inactive object of the scene (so nothing in them wakes) and destroyed at frame end.
    void Validate(Scene& scene);

    // Reads the record from JSON text:
    //   {"UIEntities": [{"Template": "UIWGameplay", "LoadAtStartUp": true}, ...],
    //    "Transitions": {"CrossFade": "UITCrossFade", ...}}
    // Template names must be registered. Problems are appended to errors as
    // "<source>: <field>: expected <what>, found <what>"; null when the text gives no record.
    static std::unique_ptr<UIConfig> FromJson(std::string_view text, std::string_view sourceName,
                                              std::vector<std::string>& errors);
    // The largest UI record read, in bytes (as for the other config records).
    static constexpr std::uintmax_t MaxFileBytes = 1u << 20;

    // The same from a file; a file that cannot be read or is larger is an error naming it.
    static std::unique_ptr<UIConfig> Load(const std::filesystem::path& file,
                                          std::vector<std::string>& errors);
};

} // namespace wf
