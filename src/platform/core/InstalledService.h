// A device service the program installs for as long as a scope lives (the sound mixer, the rumble
// device, the URL opener, the network probe), found by code that is not handed it: the managers
// that play sounds and vibrations, open the store page or ask whether the device is online. Tests
// install fakes the same way.
//
// Observes the installed service; the scope's owner owns it. Installing is scoped, so no early
// return leaves a dangling service behind, and the one installed before comes back when the scope
// ends. An installed service outlives the engine runs on it, so it needs no run reset.
#pragma once

namespace wf {

template <class Service> class InstalledService {
public:
    // The service installed now, or null.
    static Service* Get() { return Slot(); }

    class Scope {
    public:
        explicit Scope(Service& service) : _previous(Slot()) { Slot() = &service; }
        ~Scope() { Slot() = _previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Service* _previous;
    };

private:
    static Service*& Slot() {
        static Service* installed = nullptr;
        return installed;
    }
};

} // namespace wf
