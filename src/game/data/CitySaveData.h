// What the continent record keeps of one city: its grade and the cities it has roads to.
#pragma once

#include <vector>

namespace wf {

struct CitySaveData {
    static constexpr int MaxGrade = 3;

    int Grade = 0;                    // 0: not connected yet; 1 to MaxGrade: cars the city runs
    std::vector<int> ConnectedCities; // ids of the cities this one has a road to

    template <class F> void Fields(F& f) {
        f("Grade", Grade);
        f("ConnectedCities", ConnectedCities);
    }
};

} // namespace wf
