// What the continent record keeps of one area: whether it is open, its price tier, and whether
// the key for connecting all its cities has been awarded.
#pragma once

namespace wf {

struct AreaSaveData {
    bool Unlocked = false;
    int UnlockedAtLevel = 0; // price tier: paid openings when it was opened (1 for the start area)
    bool AllCitiesConnected = false;

    template <class F> void Fields(F& f) {
        f("Unlocked", Unlocked);
        f("UnlockedAtLevel", UnlockedAtLevel);
        f("AllCitiesConnected", AllCitiesConnected);
    }
};

} // namespace wf
