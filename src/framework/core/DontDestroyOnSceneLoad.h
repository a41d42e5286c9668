// Keeps its scene object alive across the loading of another scene (the loader screen uses it).
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

namespace wf {

class DontDestroyOnSceneLoad : public Behaviour {
protected:
    void OnCreated() override { Object().SetDontDestroyOnLoad(); }
};

} // namespace wf
