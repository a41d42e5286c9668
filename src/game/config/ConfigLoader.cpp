/*
 * Fills a ConfigSet from a folder, slot by slot, and checks the names its records use against a
 * catalogue. A file that fails adds its error and leaves its slot null while the other slots are
 * still tried, so one run gathers the problems of all files. The record type comes from the slot
 * itself, so a new record needs a FileName and a place in ForEachSlot.
 */
#include "game/config/ConfigLoader.h"

#include "platform/core/ReadWholeFile.h"

#include <optional>
#include <system_error>

namespace wf {
namespace {

// False for a record without a const CollectReferences, such as CameraConfig, which the check then
// skips at compile time.
template <class R> constexpr bool HasReferences = requires(const R& r, std::vector<ConfigReference>& out) {
    r.CollectReferences(out);
};

} // namespace

ConfigLoadResult ConfigLoader::LoadDirectory(const std::filesystem::path& configDir) {
    ConfigLoadResult result;
    result.Configs = std::make_unique<ConfigSet>();
    result.Configs->ForEachSlot([&](auto& slot) {
        using R = typename std::remove_reference_t<decltype(slot)>::element_type;
        const std::filesystem::path file = configDir / R::FileName;
        // The error_code overloads report failure without throwing; a path that cannot be examined
        // counts as absent.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            return; // MConfig says which record is missing
        }
        // When the size cannot be had, this test is passed over and the read below decides.
        if (const std::uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > MaxFileBytes) {
            result.Errors.push_back(file.string() + ": expected a config record of at most " +
                                    std::to_string(MaxFileBytes) + " bytes, found " + std::to_string(size));
            return;
        }
        const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
        if (!bytes) {
            result.Errors.push_back(file.string() +
                                    ": expected a readable file, found one that cannot be opened");
            return;
        }
        // The view does not copy, so bytes must outlive the parse.
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        slot = LoadRecord<R>(text, file.string(), result.Errors, result.Warnings);
    });
    return result;
}

std::vector<std::string> ConfigLoader::CheckReferences(const ConfigSet& set,
                                                       const ConfigNameCatalog& catalog) {
    std::vector<std::string> errors;
    // ForEachSlot has no const form; the callback must only read the slots for this cast to stay
    // harmless.
    const_cast<ConfigSet&>(set).ForEachSlot([&](auto& slot) {
        using R = typename std::remove_reference_t<decltype(slot)>::element_type;
        if constexpr (HasReferences<R>) {
            if (!slot) {
                return;
            }
            std::vector<ConfigReference> refs;
            slot->CollectReferences(refs);
            for (const auto& ref : refs) {
                const auto& known = catalog.For(ref.Kind);
                if (known && !known(ref.Name)) {
                    errors.push_back(std::string(R::FileName) + ": " + ref.Path + ": unknown " +
                                     std::string(ConfigReferenceKindName(ref.Kind)) + " \"" + ref.Name +
                                     "\"");
                }
            }
        }
    });
    return errors;
}

} // namespace wf
