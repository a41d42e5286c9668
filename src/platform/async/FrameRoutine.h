// A stepped routine: a coroutine that yields what to wait for (a frame, a physics step, the end of
// the frame, some frames, some seconds), run by the frame loop on a behaviour.
//
//   FrameRoutine Blink(Image& img) { for (;;) { img.Toggle(); co_yield RoutineWait::Seconds(0.5f); } }
//   behaviour.StartRoutine(Blink(img)).AddTo(bag);
//
// A routine does not start until it is given to StartRoutine; then it runs at once until its first
// yield, like the engine routines designers know. It only yields: co_await does not compile in it.
#pragma once

#include "platform/loop/TimeScaleType.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace wf {

struct RoutineWait {
    enum class Kind { NextFrame, NextFixedStep, EndOfFrame, Frames, Seconds };
    Kind kind = Kind::NextFrame;
    int frames = 0;
    double seconds = 0.0;
    TimeScaleType timeBase = TimeScaleType::NORMAL;

    static RoutineWait NextFrame() { return {}; }
    static RoutineWait NextFixedStep() { return {Kind::NextFixedStep}; }
    static RoutineWait EndOfFrame() { return {Kind::EndOfFrame}; }
    static RoutineWait Frames(int n) { return {Kind::Frames, n}; }
    static RoutineWait Seconds(double s, TimeScaleType base = TimeScaleType::NORMAL) {
        return {Kind::Seconds, 0, s, base};
    }
};

class [[nodiscard]] FrameRoutine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        FrameRoutine get_return_object() {
            return FrameRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(RoutineWait w) noexcept {
            wait = w;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // No co_await inside a routine: the scheduler would resume it behind the runner's back, and
        // once the routine stopped (its object switched off) it would resume a freed frame. Yield a
        // RoutineWait, or start an AsyncTask from the routine instead.
        template <class U> void await_transform(U&&) = delete;
    };

    FrameRoutine() = default;
    FrameRoutine(FrameRoutine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    FrameRoutine& operator=(FrameRoutine&& o) noexcept {
        if (this != &o) {
            if (_h) {
                _h.destroy();
            }
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    FrameRoutine(const FrameRoutine&) = delete;
    FrameRoutine& operator=(const FrameRoutine&) = delete;
    ~FrameRoutine() {
        if (_h) {
            _h.destroy();
        }
    }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    // Runs to the next yield; false once finished. An error thrown inside is rethrown here.
    bool Step() {
        if (Done()) {
            return false;
        }
        _h.resume();
        if (_h.promise().error) {
            std::rethrow_exception(std::exchange(_h.promise().error, nullptr));
        }
        return !_h.done();
    }
    const RoutineWait& CurrentWait() const { return _h.promise().wait; }

private:
    explicit FrameRoutine(std::coroutine_handle<promise_type> h) : _h(h) {}
    std::coroutine_handle<promise_type> _h;
};

} // namespace wf
