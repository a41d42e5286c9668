// The unlock badge of an area: its three looks (locked, buy for money, open for free), the two
// looks of the buy button with their price labels, and the two tap targets.
//
// A plain behaviour on the badge object, not an entity component. When created it records the
// authored local scales of the three looks, so the area view can grow a look from nothing back
// to its authored size. The observed objects are children of the badge.
#pragma once

#include "platform/scene/Behaviour.h"

#include <glm/vec3.hpp>

namespace wf {

class SceneObject;
class TextRenderer;
class Triggerable;

class CAreaUnlock final : public Behaviour {
public:
    SceneObject* LockedGO = nullptr;              // look of a locked area
    SceneObject* UnlockForMoneyGO = nullptr;      // look of an area that can be bought
    SceneObject* UnlockForFreeGO = nullptr;       // look of an area that opens for free
    SceneObject* EnoughButtonObject = nullptr;    // buy button look when money suffices
    SceneObject* NotEnoughButtonObject = nullptr; // buy button look when money is short
    TextRenderer* EnoughCostLabel = nullptr;
    TextRenderer* NotEnoughCostLabel = nullptr;
    // Tap target of the buy button; its position is also where an awarded key starts its flight.
    Triggerable* UnlockForMoneyButton = nullptr;
    Triggerable* UnlockForFreeButton = nullptr;

    // The authored local scales of the three looks, recorded when the badge is created (a look
    // that is not set keeps (1, 1, 1)).
    glm::vec3 LockedDefaultScale{1.0f};
    glm::vec3 UnlockForMoneyDefaultScale{1.0f};
    glm::vec3 UnlockForFreeDefaultScale{1.0f};

protected:
    void OnCreated() override;
};

} // namespace wf
