// Cancellation of awaited work: a source cancels, tokens observe.
//
// A task whose token is cancelled ends with OperationCanceledError at its next resumption; nothing
// after that await runs. Every behaviour has a lifetime token that is cancelled when it is
// destroyed, and a coroutine started inside a behaviour's hook carries that token.
#pragma once

#include <memory>
#include <stdexcept>

namespace wf {

class OperationCanceledError : public std::runtime_error {
public:
    OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
};

class CancellationToken {
public:
    CancellationToken() = default; // never cancelled

    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(_state); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) {
            throw OperationCanceledError();
        }
    }
    static CancellationToken None() { return {}; }

private:
    friend class CancellationTokenSource;
    struct State {
        bool cancelled = false;
    };
    explicit CancellationToken(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<CancellationToken::State>()) {}
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    CancellationToken Token() const { return CancellationToken(_state); }
    void Cancel() { _state->cancelled = true; }
    bool IsCancellationRequested() const { return _state->cancelled; }

private:
    std::shared_ptr<CancellationToken::State> _state;
};

// The token that coroutines started right now inherit (the running behaviour's, or the resumed
// coroutine's own). Set by the engine and the scheduler; code rarely touches it.
class AmbientToken {
public:
    static const CancellationToken& Current();
    // Points the ambient token elsewhere until the enclosing Scope ends (null: no token).
    static void Replace(const CancellationToken* token);

    // Makes `token` current for this scope.
    class Scope {
    public:
        explicit Scope(const CancellationToken& token);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CancellationToken _token; // a copy: the owner of the original may end inside the scope
        const CancellationToken* _previous;
    };
};

} // namespace wf
