#include "framework/modules/WallClock.h"

namespace wf {

namespace {
// Owned by the Fixed that set it, which puts the previous one back: nothing outlives a run.
WallClock::Fixed*& CurrentFixed() {
    static WallClock::Fixed* fixed = nullptr;
    return fixed;
}
} // namespace

WallClock::Fixed::Fixed(DateTime time) : _time(time), _previous(CurrentFixed()) {
    CurrentFixed() = this;
}

WallClock::Fixed::~Fixed() {
    CurrentFixed() = _previous;
}

DateTime WallClock::Now() {
    if (const Fixed* fixed = CurrentFixed()) {
        return fixed->Time();
    }
    return DateTime::Now();
}

} // namespace wf
