// The named rows of an autoplay's CSV record (game/autoplay/PlayRecord), in order: what it bought,
// opened, reset or was paid for time away, with the price or amount it noted.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace wf::test {

struct PlayRecordEvent {
    std::string Name;
    double Price = 0.0;
};

inline std::vector<PlayRecordEvent> PlayRecordEvents(const std::string& csv) {
    std::vector<PlayRecordEvent> events;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) {
            cells.push_back(cell);
        }
        if (cells.size() == 7 && !cells[5].empty()) {
            events.push_back({cells[5], std::stod(cells[6])});
        }
    }
    return events;
}

} // namespace wf::test
