// What one class of behaviour is, answered by a small type id instead of a run-time cast.
//
// Every type that GetBehaviour<T> asks about gets a small number the first time it is asked
// (QueryId<T>). Every concrete behaviour class has one BehaviourType (Of<C>), handed to its
// instances when they are added, which remembers for each number asked so far whether the class
// is a T and where its T part sits. The first question about a (class, T) pair is answered by one
// dynamic_cast; every later one is an array read, so a per-frame look-up costs no cast and no
// comparison of type names.
//
// The table holds facts of the program's classes, the same in every engine run, so no run resets
// it. Like the scene graph, it is used on the game's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace wf {

class Behaviour;

class BehaviourType {
public:
    template <class C> static BehaviourType& Of() {
        static_assert(!std::is_abstract_v<C>, "only a class that is made has instances to describe");
        static BehaviourType type;
        return type;
    }
    template <class T> static int QueryId() {
        static const int id = NewQueryId();
        return id;
    }

    // b's T part (b is of this class), or null when the class is no T.
    template <class T> T* Cast(Behaviour* b) const {
        const int id = QueryId<T>();
        std::ptrdiff_t offset = id < int(_offsets.size()) ? _offsets[std::size_t(id)] : Unknown;
        if (offset == Unknown) {
            T* cast = dynamic_cast<T*>(b);
            offset = Learn(id, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(b)
                                    : NotOne);
        }
        if (offset == NotOne) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            return static_cast<T*>(b);
        } else {
            // An interface beside Behaviour: its part sits at the same distance in every instance.
            return reinterpret_cast<T*>(reinterpret_cast<char*>(b) + offset);
        }
    }

    // The frame hooks (a bit per FrameHook) the class leaves to Behaviour's defaults, as learnt
    // from its instances: none of its instances joins those hooks' lists once one has shown it.
    std::uint8_t UnusedHooks() const { return _unusedHooks; }
    void LearnUnusedHook(std::uint8_t bit) const { _unusedHooks |= bit; }

private:
    static constexpr std::ptrdiff_t Unknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t NotOne = PTRDIFF_MIN + 1;

    static int NewQueryId();
    std::ptrdiff_t Learn(int id, std::ptrdiff_t offset) const;

    mutable std::vector<std::ptrdiff_t> _offsets; // by query id: Unknown, NotOne or the T part's place
    mutable std::uint8_t _unusedHooks = 0;
};

} // namespace wf
