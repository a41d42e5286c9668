/*
 * Keeps play time and trip income in a queue of 60-second buckets and divides one sum by the
 * other; Add and Advance both work on the last bucket.
 */
#include "game/offline/IncomeRate.h"

#include <algorithm>
#include <cmath>

namespace wf {

IncomeRate::IncomeRate(double windowSeconds) : _windowSeconds(std::max(windowSeconds, BucketSeconds)) {}

void IncomeRate::Add(double income) {
    if (_buckets.empty()) {
        _buckets.push_back({});
    }
    _buckets.back().Income += income;
}

void IncomeRate::Advance(double seconds) {
    if (!(seconds > 0.0)) {
        return;
    }
    if (_buckets.empty()) {
        _buckets.push_back({});
    }
    // A step may cross buckets: 20 s arriving when the bucket holds 50 s fills its last 10 s and
    // puts 10 s in the next.
    while (seconds > 0.0) {
        Bucket& current = _buckets.back();
        const double room = BucketSeconds - current.Seconds;
        const double used = std::min(room, seconds);
        current.Seconds += used;
        seconds -= used;
        if (current.Seconds >= BucketSeconds) {
            _buckets.push_back({});
        }
    }
    // Whole buckets beyond the window leave it; the one being filled always stays.
    const auto whole = std::size_t(std::ceil(_windowSeconds / BucketSeconds));
    // With a 300 s window whole is 5, so up to 6 buckets stay, the sixth being filled.
    while (_buckets.size() > whole + 1) {
        _buckets.pop_front();
    }
}

double IncomeRate::MeasuredSeconds() const {
    double seconds = 0.0;
    for (const Bucket& b : _buckets) {
        seconds += b.Seconds;
    }
    return seconds;
}

double IncomeRate::PerMinute() const {
    const double seconds = MeasuredSeconds();
    if (seconds < BucketSeconds) {
        return 0.0;
    }
    double income = 0.0;
    for (const Bucket& b : _buckets) {
        income += b.Income;
    }
    return income * 60.0 / seconds;
}

void IncomeRate::Seed(double perMinute) {
    Clear();
    // A full bucket passes PerMinute's one-minute threshold at once; the empty one behind it takes
    // what comes next.
    _buckets.push_back({BucketSeconds, perMinute * BucketSeconds / 60.0});
    _buckets.push_back({});
}

void IncomeRate::Clear() {
    _buckets.clear();
}

} // namespace wf
