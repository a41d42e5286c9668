// Small helpers the game's code leans on: walking and sampling sequences, the type-relation test,
// fire-and-forget of a task.
#pragma once

#include "platform/async/AsyncTask.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace wf {

class IEnumerableExtension {
public:
    // Calls action on every element in order. For a vector the count is read again before each
    // element, so elements appended by the action are visited too.
    template <class T, class F> static void ForEach(std::vector<T>& list, F&& action) {
        for (size_t i = 0; i < list.size(); ++i) {
            action(list[i]);
        }
    }
    template <class Seq, class F> static void ForEach(Seq& sequence, F&& action) {
        for (auto& item : sequence) {
            action(item);
        }
    }

    // A uniformly drawn element; an empty sequence logs and throws std::out_of_range.
    template <class Seq> static auto GetRandomElement(const Seq& sequence) {
        size_t count = size_t(std::distance(std::begin(sequence), std::end(sequence)));
        if (count == 0) {
            Log::Error("Couldn't get random element. Source IEnumerable is empty.");
            throw std::out_of_range("sequence");
        }
        size_t r = size_t(Random::Range(0, int(count)));
        size_t i = 0;
        for (const auto& item : sequence) {
            if (i++ == r) {
                return item;
            }
        }
        Log::Error("Couldn't get random element. Reason = unknown.");
        throw std::out_of_range("sequence changed while sampled");
    }
};

class TypeExtension {
public:
    // True when D is B or derives from it.
    template <class D, class B> static constexpr bool IsSameOrSubclassOf() {
        return std::is_same_v<D, B> || std::is_base_of_v<B, D>;
    }
};

class AsyncTaskExtension {
public:
    // Starts awaiting the task and returns at once; a failure goes to the log.
    template <class T> static void RunParallel(AsyncTask<T>&& task) { wf::RunParallel(std::move(task)); }
};

} // namespace wf
