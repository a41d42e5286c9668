// Reads the configuration records from <content>/config/, one JSON file per record named after it
// (CoreConfig.json, ...), and checks them before the game starts.
//
// A file that is not JSON, has a member of the wrong kind, or fails its record's own checks is an
// error naming the file, the field and what was expected: the application prints the errors and
// stops start-up. An absent file is not an error here: the record stays unset and MConfig reports
// it. Members no field reads are warnings (usually a typo), as are tolerable gaps such as a sound
// kind without a clip.
#pragma once

#include "game/config/ConfigReference.h"
#include "game/config/ConfigSet.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

struct ConfigLoadResult {
    std::unique_ptr<ConfigSet> Configs; // always set; records of absent or bad files are null
    std::vector<std::string> Errors;    // "<file>: <field>: expected <what>, found <what>"
    std::vector<std::string> Warnings;  // "<file>: <field>: <what>"

    bool Ok() const { return Errors.empty(); }
};

class ConfigLoader {
public:
    // The largest record file read, in bytes. The largest shipped record is some 4 KB; a file of
    // 1 MiB is already no hand-written record, and one of hundreds of megabytes would take a
    // phone's memory when parsed, so it is refused before it is read.
    static constexpr std::uintmax_t MaxFileBytes = 1u << 20;

    // Every record file of the folder (the content folder's config/).
    static ConfigLoadResult LoadDirectory(const std::filesystem::path& configDir);

    // One record from its text; sourceName stands for the file in messages. Null (with errors
    // appended) when the text gives no valid record.
    template <class R>
    static std::unique_ptr<R> LoadRecord(std::string_view text, std::string_view sourceName,
                                         std::vector<std::string>& errors,
                                         std::vector<std::string>& warnings);

    // Asks the catalogue about every name the records use; one error per unknown name:
    // "<file>: <field>: unknown <kind> \"<name>\"".
    static std::vector<std::string> CheckReferences(const ConfigSet& set, const ConfigNameCatalog& catalog);
};

} // namespace wf

#include "game/config/ConfigLoader.inl"
