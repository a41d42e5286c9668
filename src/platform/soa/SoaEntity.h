// An entity of the struct-of-arrays world: a 32-bit handle, index plus generation.
//
// The low 20 bits index the world's entity slots, the high 12 bits count how often that slot has
// been handed out. A slot is reused after its entity is deleted, with the next generation, so a
// handle kept past its entity's deletion never matches the slot's new owner. Generation 0 is never
// issued, which makes the zero handle (`SoaEntity{}`) the null entity.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace wf {

struct SoaEntity {
    static constexpr std::uint32_t IndexBits = 20;
    static constexpr std::uint32_t GenerationBits = 12;
    static constexpr std::uint32_t IndexMask = (1u << IndexBits) - 1;
    static constexpr std::uint32_t MaxIndex = IndexMask;
    static constexpr std::uint32_t MaxGeneration = (1u << GenerationBits) - 1;

    // The whole handle; 0 is the null entity.
    std::uint32_t Raw = 0;

    // The handle of slot `index` at `generation` (both masked to their bit widths).
    static constexpr SoaEntity Make(std::uint32_t index, std::uint32_t generation) {
        return SoaEntity{((generation & MaxGeneration) << IndexBits) | (index & IndexMask)};
    }
    // Rebuilds a handle from its stored integer (as written by `Raw`).
    static constexpr SoaEntity FromRaw(std::uint32_t raw) { return SoaEntity{raw}; }

    // The slot this handle points at.
    constexpr std::uint32_t Index() const { return Raw & IndexMask; }
    // How many times the slot had been handed out when this handle was made (1 for the first).
    constexpr std::uint32_t Generation() const { return Raw >> IndexBits; }
    // True only for the null handle; a non-null handle may still be stale (ask the world).
    constexpr bool IsNull() const { return Raw == 0; }

    friend constexpr bool operator==(SoaEntity, SoaEntity) = default;
    friend constexpr auto operator<=>(SoaEntity, SoaEntity) = default;
};

} // namespace wf

template <> struct std::hash<wf::SoaEntity> {
    std::size_t operator()(wf::SoaEntity e) const noexcept { return std::hash<std::uint32_t>{}(e.Raw); }
};
