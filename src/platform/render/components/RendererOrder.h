// The draw order: every renderer, on or off, in the order a walk of the scenes meets them (an
// object's renderers in their order, then its children's, depth first; the loaded scene's roots
// before the surviving scene's).
//
// The order is kept, not walked for: a renderer made since the last frame is put in its place by
// a binary search over the kept order, a destroyed one leaves a hole, and an object moved in the
// hierarchy (new parent, place among its siblings or scene) has only its own subtree's renderers
// taken out and put back. So a frame in which a hundred labels come costs a hundred searches, not a
// walk and a sort of forty thousand renderers. A walk happens only for a new set of scenes or when
// more objects moved than the hierarchy's log keeps.
//
// Beside the order it keeps which renderers run (active and enabled) as one bit per place, set
// and cleared as they are switched on and off, so a frame visits the few thousand shown renderers
// of a large map without touching the tens of thousands switched off (decorations drawn by their
// layers, finished roads' lines, pooled labels).
//
// Renderers join when made and leave when destroyed, so a finished run leaves it empty.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace wf {

class RendererBehaviour;
class SceneManager;
class SceneObject;

class RendererOrder {
public:
    // Brings the order up to date for these scenes; no renderer in it is destroyed.
    static const std::vector<RendererBehaviour*>& Current(const SceneManager& scenes);
    // Visits, in the order Current brought up to date, every renderer that runs.
    template <class F> static void ForEachRunning(F&& visit) {
        const std::vector<RendererBehaviour*>& ordered = Ordered();
        const std::vector<std::uint64_t>& bits = RunningBits();
        for (std::size_t word = 0; word < bits.size(); ++word) {
            for (std::uint64_t w = bits[word]; w != 0; w &= w - 1) {
                visit(*ordered[word * 64 + std::size_t(std::countr_zero(w))]);
            }
        }
    }
    // The order by a walk of every object, as Current keeps it (tests compare the two).
    static std::vector<RendererBehaviour*> Walked(const SceneManager& scenes);
    // Walks of the whole scenes so far (tests tell a kept order from a walked one).
    static int Walks();

private:
    friend class RendererBehaviour;
    static void Joined(RendererBehaviour& renderer);
    static void Left(RendererBehaviour& renderer);
    static void Shown(RendererBehaviour& renderer);
    // Gives every renderer its place and sets the running bits anew.
    static void Number();
    static const std::vector<RendererBehaviour*>& Ordered();
    static const std::vector<std::uint64_t>& RunningBits();
};

} // namespace wf
