// A system of the struct-of-arrays world: the optional hooks a system group calls.
//
// Every hook has an empty default, so a system overrides only what it needs. Hooks receive the
// group, which gives the world (`systems.World()`) and the shared services (`systems.Shared<T>()`).
#pragma once

namespace wf {

class SoaSystemGroup;

class ISoaSystem {
public:
    virtual ~ISoaSystem() = default;

    // Called once, when the group is initialised, before any Run.
    virtual void Init(SoaSystemGroup&) {}
    // Called each time the group runs, after every system's Init.
    virtual void Run(SoaSystemGroup&) {}
    // Called once, when the group is destroyed, if Init was called. Must not throw: it may run
    // from the group's destructor.
    virtual void Destroy(SoaSystemGroup&) {}
};

} // namespace wf
