// The common ground of the popups that stand over a point of the map: the managers they read, the
// map camera they place themselves by, and the subscriptions of the current opening.
//
// Owns the opening's subscriptions (ended when the popup starts to hide, when it is reopened and
// when it is switched off) and the interfaces the popup provides (withdrawn when it is switched
// off). A popup that is not ready yet (its managers still resolving) opens nothing.
#pragma once

#include "framework/ui/UISelfDependentPanel.h"
#include "platform/reactive/SubscriptionBag.h"

#include <glm/vec3.hpp>

namespace wf {

class CameraBehaviour;
class MCamera;
class MMeta;
class RectTransform;

class UIPMapPopup : public UISelfDependentPanel {
public:
    // Placed over the map point; anchored at the lower-left corner of its parent, which spans the
    // view (set by the template).
    RectTransform* PivotParent = nullptr;

protected:
    AsyncTask<> OnCreation() override;
    void OnHideBegin() override;
    void OnDisabled() override;

    // Whether the managers and the map camera are there; logs, naming what is not shown, when not.
    bool Ready(const char* whatIsNotShown) const;
    // Ends the opening before and starts a new one, placed over the map point, and shows the popup.
    void Open(const glm::vec3& world);
    // Puts PivotParent over the map point as the map camera shows it now.
    void PlaceOver(const glm::vec3& world);
    // Starts hiding with the popup's animation; nothing when it is hidden.
    void Close();
    // The subscriptions of the current opening.
    SubscriptionBag& Opening() { return _opening; }
    // The interfaces the popup provides while it is enabled.
    SubscriptionBag& Provided() { return _provided; }
    MMeta* Meta() const { return _mMeta; }
    MCamera* Camera() const { return _mCamera; }

private:
    MCamera* _mCamera = nullptr;
    MMeta* _mMeta = nullptr;
    CameraBehaviour* _mainCam = nullptr;
    SubscriptionBag _opening;
    SubscriptionBag _provided;
};

} // namespace wf
