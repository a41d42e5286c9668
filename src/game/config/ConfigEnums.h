// The enumerations that key the configuration records' dictionaries, with the names content files
// use for them (a value's name is its C++ enumerator).
#pragma once

#include "framework/modules/JsonCodec.h"
#include "game/map/data/SpriteSetColor.h"
#include "platform/haptics/HapticPreset.h"

#include <array>
#include <fmt/format.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum class MusicTypes { DefaultMusic = 0 };
enum class SoundTypes { UIButtonClick = 0, PlaceHolder1 = 1, PlaceHolder2 = 2, PlaceHolder3 = 3 };
enum class VibrationsTypes { UIButtonClick = 0, CitySnap = 1, RoadDrag = 2 };
enum class CurveType { EaseInOut = 0, SlowIn = 1, FastIn = 2 };

template <> struct EnumNames<SpriteSetColor> {
    static constexpr std::array<std::string_view, 5> Names{"Blue", "Green", "Pink", "Purple", "Orange"};
};
template <> struct EnumNames<MusicTypes> {
    static constexpr std::array<std::string_view, 1> Names{"DefaultMusic"};
};
template <> struct EnumNames<SoundTypes> {
    static constexpr std::array<std::string_view, 4> Names{"UIButtonClick", "PlaceHolder1", "PlaceHolder2",
                                                           "PlaceHolder3"};
};
template <> struct EnumNames<VibrationsTypes> {
    static constexpr std::array<std::string_view, 3> Names{"UIButtonClick", "CitySnap", "RoadDrag"};
};
template <> struct EnumNames<HapticPreset> { static constexpr auto Names = HapticPresetNames; };
template <> struct EnumNames<CurveType> {
    static constexpr std::array<std::string_view, 3> Names{"EaseInOut", "SlowIn", "FastIn"};
};

// Every value of a named enumeration, in order.
template <NamedEnum E> constexpr auto AllValues() {
    std::array<E, EnumNames<E>::Names.size()> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<E>(i);
    }
    return out;
}

// Adds "<field>.<Name>: not stated" to warnings for every value the map has no entry for.
template <NamedEnum E, class V>
void WarnMissingKeys(const std::map<E, V>& map, std::string_view field, std::vector<std::string>& warnings) {
    for (E e : AllValues<E>()) {
        if (!map.contains(e)) {
            warnings.push_back(fmt::format("{}.{}: not stated", field, EnumName(e)));
        }
    }
}

} // namespace wf
