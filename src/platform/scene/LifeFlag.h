// Weak references to scene objects and behaviours: they read as empty once the target is destroyed.
#pragma once

#include <memory>

namespace wf {

// Shared between a target and every weak reference to it; the target clears it when it goes.
struct LifeFlag {
    bool alive = true;
};

template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target, std::shared_ptr<LifeFlag> life) : _target(target), _life(std::move(life)) {}
    WeakRef(T* target) : _target(target) {
        if (target) {
            _life = target->Life();
        }
    }

    // The target, or null once it has been destroyed.
    T* Get() const { return _life && _life->alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& o) const { return Get() == o.Get(); }

private:
    T* _target = nullptr;
    std::shared_ptr<LifeFlag> _life;
};

} // namespace wf
