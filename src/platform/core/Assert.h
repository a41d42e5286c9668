// The game's own assert: WF_ASSERT(condition, "what it means") states an invariant.
//
// The standard assert follows NDEBUG, which every optimised build defines, so it never ran in a
// test. WF_ASSERT follows the WAYFARE_ASSERTS build switch instead: on in every tree the tests and
// the sanitizer run build, off only where a shipped release asks for it. A broken invariant prints
// file:line, the condition and the message to stderr and aborts, so a death test sees it and a
// sanitizer run stops there. Switched off, the condition is still compiled but never evaluated.
//
// A WF_ASSERT costs O(1) at the element an operation touches. A structure that can check itself
// whole (every slot, every member) does so in a CheckInvariants() member, which its mutating
// operations call only `if constexpr (DeepAsserts)`: the WAYFARE_DEEP_ASSERTS switch, on in the
// sanitizer tree, where a pass over a structure after each change is affordable, and off in the
// optimised tree, where it would cost more than the work it checks.
#pragma once

#include <cstdio>
#include <cstdlib>

#ifndef WAYFARE_ASSERTS
#define WAYFARE_ASSERTS 1
#endif
#ifndef WAYFARE_DEEP_ASSERTS
#define WAYFARE_DEEP_ASSERTS 0
#endif

namespace wf {

// Whole-structure checks after every change (see the header comment); they assert with WF_ASSERT,
// so they need it on too.
inline constexpr bool DeepAsserts = WAYFARE_ASSERTS && WAYFARE_DEEP_ASSERTS;

} // namespace wf

namespace wf::detail {

// Reports a broken invariant and ends the program; never returns.
[[noreturn, gnu::cold]] inline void AssertFailed(const char* file, int line, const char* condition,
                                                 const char* message) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

} // namespace wf::detail

#if WAYFARE_ASSERTS
#define WF_ASSERT(condition, message)                                                                        \
    (static_cast<bool>(condition) ? static_cast<void>(0)                                                     \
                                  : ::wf::detail::AssertFailed(__FILE__, __LINE__, #condition, message))
#else
#define WF_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
