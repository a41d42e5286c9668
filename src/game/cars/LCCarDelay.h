// LCCarDelay: present while a car waits at its destination before the way home.
#pragma once

namespace wf {

struct LCCarDelay {
    float Delay = 0.0f;      // seconds to wait
    float TimePassed = 0.0f; // seconds waited
};

} // namespace wf
