/*
 * Turns the JSON text of a UI record into a UIConfig and later strips templates that lack the
 * behaviour they need. Load reads the file within its size limit and passes the text to FromJson,
 * which looks each template name up in the registry and collects problems in the caller's error
 * list. Only an unreadable file, text that does not parse or a root that is no object gives null;
 * a faulty entry costs just its own value. Validate is a separate later step, because it needs a
 * scene to build probes in.
 */
#include "framework/ui/UIConfig.h"

#include "framework/modules/JsonRecord.h"
#include "framework/ui/UIEntity.h"
#include "framework/ui/UITransition.h"
#include "platform/core/Log.h"
#include "platform/core/ReadWholeFile.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace wf {

namespace {

// Names what was found for an error text: a string shows its quoted value, so a misspelt template
// name can be read in the message, while other values show only their JSON type, such as number
// for 5.
std::string KindOf(const Json& j) {
    if (j.is_null()) {
        return "null";
    }
    if (j.is_string()) {
        return fmt::format("\"{}\"", j.get<std::string>());
    }
    return j.type_name();
}

// The template named by j, or null with an error (an empty name or null leaves the entry empty).
const ObjectTemplate* TemplateOf(const Json& j, std::string_view source, const std::string& field,
                                 std::vector<std::string>& errors) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        return nullptr;
    }
    if (!j.is_string()) {
        errors.push_back(fmt::format("{}: {}: expected a template name, found {}", source, field, KindOf(j)));
        return nullptr;
    }
    // The config keeps this bare pointer without owning it, so the registered template must
    // outlive the config.
    const ObjectTemplate* t = TemplateRegistry::Find(j.get<std::string>());
    if (!t) {
        errors.push_back(
            fmt::format("{}: {}: expected a registered template, found {}", source, field, KindOf(j)));
    }
    return t;
}

// Builds the template under a switched-off holder and tells whether its root carries a T.
template <class T> bool RootCarries(const ObjectTemplate& tmpl, SceneObject& holder) {
    // The probe is left under the holder, whose destruction ends it.
    SceneObject& probe = TemplateRegistry::Instantiate(tmpl, &holder.GetTransform());
    return probe.GetBehaviour<T>() != nullptr;
}

} // namespace

void UIConfig::Validate(Scene& scene) {
    SceneObject& holder = scene.CreateObject("UIConfigProbe");
    // Must come before the first probe is built, or behaviours on the probes could wake.
    holder.SetActive(false);
    // By reference, so that clearing the template changes the stored entry; the entry itself stays
    // and the order holds.
    for (UIEntityData& entry : UIEntities) {
        if (entry.Template && !RootCarries<UIEntity>(*entry.Template, holder)) {
            Log::Error("[UIConfig]: " + entry.Template->Name + " should contain attached UIWindow script.");
            entry.Template = nullptr;
        }
    }
    std::vector<std::string> wrong;
    for (auto& [key, tmpl] : Transitions) {
        if (tmpl && !RootCarries<UITransition>(*tmpl, holder)) {
            Log::Error("[UIConfig]: " + tmpl->Name + " should contain attached UITransition script.");
            wrong.push_back(key);
        }
    }
    // The keys stay, without a template.
    for (const std::string& key : wrong) {
        // These keys came from the map itself, so the assignment overwrites and never inserts.
        Transitions[key] = nullptr;
    }
    SceneObject::Destroy(holder);
}

// A non-null result can still come with errors, so callers must look at both. An empty object
// gives an empty config and no error.
std::unique_ptr<UIConfig> UIConfig::FromJson(std::string_view text, std::string_view sourceName,
                                             std::vector<std::string>& errors) {
    Json root;
    try {
        root = JsonRecord::Parse(text);
    } catch (const JsonReadError& e) {
        errors.push_back(fmt::format("{}: {}", sourceName, e.what()));
        return nullptr;
    }
    if (!root.is_object()) {
        errors.push_back(fmt::format("{}: (file): expected an object, found {}", sourceName, KindOf(root)));
        return nullptr;
    }
    auto config = std::make_unique<UIConfig>();
    // Asking first matters: operator[] on this non-const object would insert a null for a missing
    // key, and an absent list would be reported as a wrong one.
    if (root.contains("UIEntities")) {
        const Json& list = root["UIEntities"];
        if (!list.is_array()) {
            errors.push_back(
                fmt::format("{}: UIEntities: expected an array, found {}", sourceName, KindOf(list)));
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& item = list[i];
                std::string field = fmt::format("UIEntities[{}]", i);
                if (!item.is_object()) {
                    errors.push_back(
                        fmt::format("{}: {}: expected an object, found {}", sourceName, field, KindOf(item)));
                    // Skipped items shift later ones: in [5, {}] the object is UIEntities[1] in
                    // messages but entry 0 of the config.
                    continue;
                }
                UIEntityData data;
                // item is const, where operator[] on a missing key is undefined behaviour.
                if (item.contains("Template")) {
                    data.Template = TemplateOf(item["Template"], sourceName, field + ".Template", errors);
                }
                if (item.contains("LoadAtStartUp")) {
                    const Json& load = item["LoadAtStartUp"];
                    if (load.is_boolean()) {
                        data.LoadAtStartUp = load.get<bool>();
                    } else {
                        errors.push_back(fmt::format("{}: {}.LoadAtStartUp: expected a boolean, found {}",
                                                     sourceName, field, KindOf(load)));
                    }
                }
                // Added even when a field was faulty: a bad LoadAtStartUp stays false, a bad
                // Template stays null.
                config->UIEntities.push_back(data);
            }
        }
    }
    if (root.contains("Transitions")) {
        const Json& map = root["Transitions"];
        if (!map.is_object()) {
            errors.push_back(
                fmt::format("{}: Transitions: expected an object, found {}", sourceName, KindOf(map)));
        } else {
            for (auto it = map.begin(); it != map.end(); ++it) {
                // The key is stored even when its template is null.
                config->Transitions[it.key()] =
                    TemplateOf(it.value(), sourceName, "Transitions." + it.key(), errors);
            }
        }
    }
    return config;
}

std::unique_ptr<UIConfig> UIConfig::Load(const std::filesystem::path& file,
                                         std::vector<std::string>& errors) {
    std::string fault;
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileWithin(file, MaxFileBytes, fault);
    if (!bytes) {
        // The fault text completes this sentence, after the file's path.
        errors.push_back(fmt::format("{}: the UI record {}", file.string(), fault));
        return nullptr;
    }
    // The view borrows bytes, which live until FromJson returns; the config keeps its own copies
    // of the keys.
    return FromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                    file.string(), errors);
}

} // namespace wf
