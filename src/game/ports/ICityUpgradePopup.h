// What the map needs of the city upgrade popup: a way to close it when the player pans, zooms,
// taps empty map or drags a road, and its layout, so a tapped city can be brought where its popup
// fits.
//
// The popup provides it (Managers::Provide) while it is enabled; the map camera and road building
// resolve it when they need it. All sizes are in the popup's UI units.
#pragma once

#include <glm/vec2.hpp>

namespace wf {

struct UpgradePopupLayout {
    // Size of the popup's frame (its SizeRect).
    glm::vec2 PopupSize{0.0f};
    // Size of the rectangle the popup is laid out in (the parent of its PivotParent); it stands for
    // the whole view.
    glm::vec2 ContainerSize{0.0f};
    // Offsets of the LimitZone rectangle inside the container: OffsetMin from the bottom-left
    // corner (positive inwards), OffsetMax from the top-right corner (negative inwards).
    glm::vec2 LimitOffsetMin{0.0f};
    glm::vec2 LimitOffsetMax{0.0f};
};

class ICityUpgradePopup {
public:
    virtual ~ICityUpgradePopup() = default;
    // Starts hiding the popup with its animation; nothing when it is already hidden.
    virtual void HideWithAnimation() = 0;
    // The popup's layout as it is now.
    virtual UpgradePopupLayout Layout() const = 0;
};

} // namespace wf
