// The time series an autoplay leaves behind: one CSV row every few seconds of game time, one for
// every purchase and one for every payment for time away, with what the screen showed (money, level, keys)
// and the income per minute a player would work out from the money counter, the purchases taken out.
//
// Owns the CSV file (flushed row by row, so a run cut short keeps what it wrote) and the last
// minute of money readings the income is measured over.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

namespace wf {

// What the top panel shows at one moment.
struct ShownState {
    double Money = 0.0;
    int Level = 0;
    int Keys = 0;
};

class PlayRecord {
public:
    // The columns, in order.
    static constexpr const char* Header = "game_time,money,income_per_min,level,keys,event,price";
    // A plain row at most this often, in game seconds.
    static constexpr double SampleSeconds = 5.0;
    // The income is measured over this much of the past, in game seconds.
    static constexpr double IncomeWindowSeconds = 60.0;

    // Opens (truncates) the file; Error() says why it could not.
    explicit PlayRecord(const std::string& path);
    ~PlayRecord();
    PlayRecord(const PlayRecord&) = delete;
    PlayRecord& operator=(const PlayRecord&) = delete;

    bool Ok() const { return _file != nullptr; }
    const std::string& Error() const { return _error; }

    // A reading of the screen; writes a row when SampleSeconds passed since the last one.
    void Sample(double gameTime, const ShownState& shown);
    // A purchase the screen confirmed: a row of the moment before it (what the money was) and one
    // of the moment after, naming it and its shown price.
    void Purchase(double gameTime, const ShownState& before, const ShownState& after, std::string_view what,
                  double price);
    // Money the game paid for time away, as its popup showed it: a row naming it ("offline"); the
    // money is not income of play, so the measure leaves it out as it does purchases.
    void Offline(double gameTime, const ShownState& shown, double amount);
    // The continent started again: the money is not income, the measure starts over.
    void Restart(double gameTime, const ShownState& shown);
    // Money earned per game minute over the income window (0 before two readings).
    double IncomePerMinute() const;

private:
    struct Reading {
        double Time;
        double Earned; // money shown plus every purchase since the measure started
    };
    void Observe(double gameTime, double money);
    void Row(double gameTime, const ShownState& shown, std::string_view what, double price);

    std::FILE* _file = nullptr;
    std::string _error;
    std::deque<Reading> _readings;
    double _spent = 0.0;
    double _lastRow = -1e9;
};

} // namespace wf
