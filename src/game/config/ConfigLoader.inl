// Template part of ConfigLoader.h.
#pragma once

#include "framework/modules/JsonRecord.h"

namespace wf {

template <class R>
std::unique_ptr<R> ConfigLoader::LoadRecord(std::string_view text, std::string_view sourceName,
                                            std::vector<std::string>& errors,
                                            std::vector<std::string>& warnings) {
    const std::string source(sourceName);
    auto record = std::make_unique<R>();
    JsonReadContext ctx(JsonReadContext::Mode::CollectAll);
    JsonRecord::FromText(text, *record, ctx);
    for (const JsonReadError& e : ctx.Faults()) {
        errors.push_back(source + ": " + e.what());
    }
    if (!ctx.Faults().empty()) {
        return nullptr;
    }
    for (const auto& member : ctx.UnknownMembers) {
        warnings.push_back(source + ": " + member + ": unknown member, ignored");
    }
    if constexpr (requires(const R& r, ConfigIssues& i) { r.Validate(i); }) {
        ConfigIssues issues;
        record->Validate(issues);
        for (const auto& w : issues.Warnings) {
            warnings.push_back(source + ": " + w);
        }
        if (!issues.Errors.empty()) {
            for (const auto& e : issues.Errors) {
                errors.push_back(source + ": " + e);
            }
            return nullptr;
        }
    }
    return record;
}

} // namespace wf
