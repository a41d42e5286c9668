// The trip income per minute of play over the last few minutes: what the offline earnings pay a
// share of. Play time comes in from the frames (a paused game adds none), income from the trips.
//
// Owns a short queue of one-minute buckets of play. The rate spans the whole buckets of the window
// and the one being filled; below one minute of play measured it is 0, so a few lucky trips in the
// first seconds of a game are not taken for its pace.
#pragma once

#include <deque>

namespace wf {

class IncomeRate {
public:
    static constexpr double BucketSeconds = 60.0;

    // A rate over the last windowSeconds of play (at least one bucket).
    explicit IncomeRate(double windowSeconds = 300.0);

    // Trip income earned now.
    void Add(double income);
    // Play time passing; old buckets leave the window.
    void Advance(double seconds);
    // Money per minute of play over the window; 0 below one minute measured.
    double PerMinute() const;
    // Seconds of play the rate spans.
    double MeasuredSeconds() const;
    // Starts from a rate kept by an earlier launch: one minute of play at that rate.
    void Seed(double perMinute);
    // Forgets everything measured (a continent starts again).
    void Clear();

private:
    struct Bucket {
        double Seconds = 0.0;
        double Income = 0.0;
    };
    std::deque<Bucket> _buckets;
    double _windowSeconds;
};

} // namespace wf
