// The calendar time the game's schedules read ("shown more than 23 hours ago"): the machine's
// local time, unless a Fixed clock is set for a while.
//
// A Fixed clock stands still until it is set or advanced, so a test (or the developer panel) can
// play days in a second. Owns nothing but the pointer to the fixed clock, which the Fixed puts back
// when it ends.
#pragma once

#include "framework/modules/DateTime.h"

namespace wf {

class WallClock {
public:
    // A clock that reads `time` until it is moved; installed while it lives.
    class Fixed {
    public:
        explicit Fixed(DateTime time);
        ~Fixed();
        Fixed(const Fixed&) = delete;
        Fixed& operator=(const Fixed&) = delete;

        void Set(DateTime time) { _time = time; }
        void AdvanceHours(double hours) { _time = _time.AddSeconds(hours * 3600.0); }
        DateTime Time() const { return _time; }

    private:
        DateTime _time;
        Fixed* _previous;
    };

    // The local time now: the fixed clock's when one is set, the machine's otherwise.
    static DateTime Now();
};

} // namespace wf
