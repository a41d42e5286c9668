// One installed implementation of a device service interface I (the URL opener, the reachability
// probe): whoever installs one holds a Scope, and the slot goes back to what it held before when
// the scope ends, so nothing installed outlives its owner or a run.
#pragma once

namespace wf {

template <class I> class ServiceSlot {
public:
    class Scope {
    public:
        explicit Scope(I& service) : _previous(Slot()) { Slot() = &service; }
        ~Scope() { Slot() = _previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        I* _previous;
    };

    // The installed implementation, or null.
    static I* Current() { return Slot(); }

private:
    static I*& Slot() {
        static I* installed = nullptr;
        return installed;
    }
};

} // namespace wf
