/*
 * Turns readings of the money counter into CSV rows and an income figure. Each reading is kept as
 * money plus what was spent, so a purchase leaves the earned total level, and a row prints the
 * slope between the oldest and newest reading held. The spent total therefore has to change before
 * the reading is added, and the reading has to be added before the row that should reflect it.
 */
#include "game/autoplay/PlayRecord.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace wf {

PlayRecord::PlayRecord(const std::string& path) {
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        _error = "cannot write the autoplay record " + path + ": " + std::strerror(errno);
        return;
    }
    std::fprintf(_file, "%s\n", Header);
    std::fflush(_file);
}

PlayRecord::~PlayRecord() {
    if (_file) {
        std::fclose(_file);
    }
}

void PlayRecord::Observe(double gameTime, double money) {
    _readings.push_back({gameTime, money + _spent});
    // Keep one reading at or beyond the window's start, so the measure always spans a full window.
    while (_readings.size() > 2 && _readings[1].Time <= gameTime - IncomeWindowSeconds) {
        // With readings at 0, 5 and 65 s, the one at 5 already spans the full 60 s, so the one at
        // 0 goes.
        _readings.pop_front();
    }
}

double PlayRecord::IncomePerMinute() const {
    if (_readings.size() < 2) {
        return 0.0;
    }
    const Reading& first = _readings.front();
    const Reading& last = _readings.back();
    const double span = last.Time - first.Time;
    // Earned rising from 100 to 150 over 30 s gives 50 * 60 / 30 = 100 a minute; two readings at
    // the same moment give 0 instead of a division by zero.
    return span > 0.0 ? (last.Earned - first.Earned) * 60.0 / span : 0.0;
}

void PlayRecord::Sample(double gameTime, const ShownState& shown) {
    Observe(gameTime, shown.Money);
    if (gameTime - _lastRow >= SampleSeconds) {
        Row(gameTime, shown, "", 0.0);
    }
}

void PlayRecord::Purchase(double gameTime, const ShownState& before, const ShownState& after,
                          std::string_view what, double price) {
    // Written before _spent changes, so its income still comes from the earlier readings.
    Row(gameTime, before, "", 0.0);
    _spent += price;
    Observe(gameTime, after.Money);
    Row(gameTime, after, what, price);
}

void PlayRecord::Offline(double gameTime, const ShownState& shown, double amount) {
    // The mirror of a purchase: 100 growing to 150 by a payment of 50 still counts as 100 earned.
    // _spent may go below zero.
    _spent -= amount;
    Observe(gameTime, shown.Money);
    Row(gameTime, shown, "offline", amount);
}

void PlayRecord::Restart(double gameTime, const ShownState& shown) {
    _readings.clear();
    _spent = 0.0;
    Observe(gameTime, shown.Money);
    Row(gameTime, shown, "reset", 0.0);
}

void PlayRecord::Row(double gameTime, const ShownState& shown, std::string_view what, double price) {
    // Set for every kind of row, so a purchase also puts off the next plain sample.
    _lastRow = gameTime;
    if (!_file) {
        return;
    }
    fmt::print(_file, "{:.2f},{:.2f},{:.2f},{},{},{},{:.2f}\n", gameTime, shown.Money, IncomePerMinute(),
               shown.Level, shown.Keys, what, price);
    std::fflush(_file);
}

} // namespace wf
