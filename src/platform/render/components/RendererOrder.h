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
// Renderers join when made and leave when destroyed, so a finished run leaves it empty.
#pragma once

#include <vector>

namespace wf {

class RendererBehaviour;
class SceneManager;
class SceneObject;

class RendererOrder {
public:
    // Brings the order up to date for these scenes; no renderer in it is destroyed.
    static const std::vector<RendererBehaviour*>& Current(const SceneManager& scenes);
    // Whether the renderer has its place in the order Current brought up to date.
    static bool Placed(const RendererBehaviour& renderer);
    // Puts renderers (each placed) in the order Current brought up to date.
    static void Sort(std::vector<RendererBehaviour*>& renderers);
    // The order by a walk of every object, as Current keeps it (tests compare the two).
    static std::vector<RendererBehaviour*> Walked(const SceneManager& scenes);
    // Walks of the whole scenes so far (tests tell a kept order from a walked one).
    static int Walks();

private:
    friend class RendererBehaviour;
    static void Joined(RendererBehaviour& renderer);
    static void Left(RendererBehaviour& renderer);
    // Gives every renderer its place.
    static void Number();
};

} // namespace wf
