// Awaitable work on C++20 coroutines, resumed by the frame loop.
//
// A coroutine returning AsyncTask starts running when called and runs until its first wait.
// Awaiting it with co_await gives its result or rethrows its error. Dropping an unfinished task
// lets it run on by itself (the design's "run in parallel"); an error nobody awaits goes to the
// log. A task carries the ambient cancellation token of the code that started it, and ends with
// OperationCanceledError at the first wait after that token is cancelled.
//
// Compiler caveat (gcc 12): a lambda with captures that have destructors (shared_ptr, WeakRef,
// std::function, strings by value), written as a temporary inside a co_await expression, is
// destroyed twice. Name such a lambda (or the std::function made from it) before the co_await.
// Lambdas capturing only references or plain values are safe.
#pragma once

#include "platform/async/CancellationToken.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace wf {

namespace detail {

// Reports an error that no one awaited.
void ReportUnhandledTaskError(std::exception_ptr error);

struct PromiseBase {
    CancellationToken token = AmbientToken::Current();
    std::coroutine_handle<> continuation;
    const CancellationToken* continuationToken = nullptr; // the awaiting coroutine's own token
    std::exception_ptr error;
    bool detached = false; // the task object is gone; the frame frees itself when done
    bool observed = false; // someone took the result or the error

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class Promise> struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
        Promise& p = h.promise();
        if (p.continuation) {
            // The awaiting coroutine runs on under its own token, not ours.
            AmbientToken::Replace(p.continuationToken);
            return p.continuation;
        }
        if (p.detached) {
            if (p.error) {
                ReportUnhandledTaskError(p.error);
            }
            h.destroy();
        }
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

} // namespace detail

template <class T = void> class AsyncTask;

namespace detail {

template <class T> struct TaskPromise : PromiseBase {
    std::optional<T> value;
    AsyncTask<T> get_return_object() noexcept;
    FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    template <class U> void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};

template <> struct TaskPromise<void> : PromiseBase {
    AsyncTask<void> get_return_object() noexcept;
    FinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
};

} // namespace detail

template <class T> class [[nodiscard]] AsyncTask {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    AsyncTask() = default;
    explicit AsyncTask(Handle h) : _h(h) {}
    AsyncTask(AsyncTask&& o) noexcept : _h(std::exchange(o._h, {})) {}
    AsyncTask& operator=(AsyncTask&& o) noexcept {
        if (this != &o) {
            Release();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    AsyncTask(const AsyncTask&) = delete;
    AsyncTask& operator=(const AsyncTask&) = delete;
    ~AsyncTask() { Release(); }

    // True once the coroutine has returned or failed (an empty task counts as done).
    bool IsDone() const { return !_h || _h.done(); }
    bool IsFaulted() const { return _h && _h.done() && _h.promise().error; }

    // Lets the task run on by itself; an unawaited error is logged.
    void Forget() { Release(); }

    // What co_await on a task uses. A separate awaiter object (rather than the task itself) keeps
    // its state in the awaiting coroutine's frame whatever expression names the task.
    class Awaiter {
    public:
        explicit Awaiter(AsyncTask& task) : _task(&task) {}
        bool await_ready() const noexcept { return _task->IsDone(); }
        template <class P> void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            auto& promise = _task->_h.promise();
            promise.continuation = awaiting;
            if constexpr (std::is_base_of_v<detail::PromiseBase, P>) {
                _awaiterToken = &awaiting.promise().token;
                promise.continuationToken = _awaiterToken;
            }
        }
        T await_resume() {
            if (_awaiterToken) {
                // Our awaiter's owner may have gone while we ran: it must not go on.
                _awaiterToken->ThrowIfCancellationRequested();
            }
            return _task->TakeResult();
        }

    private:
        AsyncTask* _task;
        const CancellationToken* _awaiterToken = nullptr;
    };
    Awaiter operator co_await() & noexcept { return Awaiter(*this); }
    Awaiter operator co_await() && noexcept { return Awaiter(*this); }

private:
    T TakeResult() {
        if (!_h) {
            if constexpr (std::is_void_v<T>) {
                return;
            } else {
                return T{};
            }
        }
        auto& p = _h.promise();
        p.observed = true;
        if (p.error) {
            std::rethrow_exception(p.error);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*p.value);
        }
    }

    void Release() {
        if (!_h) {
            return;
        }
        auto h = std::exchange(_h, {});
        if (h.done()) {
            if (h.promise().error && !h.promise().observed) {
                detail::ReportUnhandledTaskError(h.promise().error);
            }
            h.destroy();
        } else {
            h.promise().detached = true;
        }
    }

    Handle _h;
};

namespace detail {
template <class T> AsyncTask<T> TaskPromise<T>::get_return_object() noexcept {
    return AsyncTask<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline AsyncTask<void> TaskPromise<void>::get_return_object() noexcept {
    return AsyncTask<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
} // namespace detail

// Starts awaiting the task and returns at once; a failure goes to the log.
template <class T> void RunParallel(AsyncTask<T>&& task) {
    task.Forget();
}

// A task that is already finished.
inline AsyncTask<> CompletedTask() {
    co_return;
}

} // namespace wf
