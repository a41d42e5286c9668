// What the continent record keeps of one country: whether it is open and how many of its areas are.
#pragma once

namespace wf {

struct CountrySaveData {
    bool Unlocked = false;
    int UnlockedAreasCount = 0; // areas opened in this country

    template <class F> void Fields(F& f) {
        f("Unlocked", Unlocked);
        f("UnlockedAreasCount", UnlockedAreasCount);
    }
};

} // namespace wf
