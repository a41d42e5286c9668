#include "game/ui/reset/UIPResetConfirmationPopup.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIM.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/data/MMeta.h"
#include "game/map/components/CContinent.h"
#include "game/map/components/CCountry.h"
#include "game/map/scene/BadgeBounds.h"
#include "game/ports/ICityUpgradePopup.h"
#include "game/ui/UIEntityRoot.h"
#include "platform/async/Awaiters.h"
#include "platform/async/CancellationToken.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace wf {

const ObjectTemplate& UIPResetConfirmationPopup::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPResetConfirmationPopup>();
        Build(root, popup,
              {"Start again?",
               "Level, money, keys, roads and upgrades go back to the start. This cannot be undone.", "Reset",
               "Cancel"},
              ButtonRow::SideBySide);
    });
}

AsyncTask<> UIPResetConfirmationPopup::OnCreation() {
    co_await Managers::ResolveAllAsync(*this, "the reset confirmation resets nothing", _mMeta);
}

void UIPResetConfirmationPopup::OnResetClicked() {
    // The first tap only: from here on none of this showing's buttons does anything.
    ShowtimeDisposables().Clear();
    if (!_mMeta) {
        LogError("The continent is not reset: the economy is not there");
        Hide(true).Forget();
        return;
    }
    // Under the popup's own lifetime: a popup destroyed mid-run ends the run at its next wait.
    AmbientToken::Scope owned(LifetimeToken());
    ResetUnderFade().Forget();
}

AsyncTask<> UIPResetConfirmationPopup::ResetUnderFade() {
    co_await UIM::Fade(FadeSeconds);
    Hide(false).Forget();
    // A city's upgrade popup must not outlive its city's grade: the reset closes every city.
    if (ICityUpgradePopup* upgrade = Managers::Resolve<ICityUpgradePopup>()) {
        upgrade->HideWithAnimation();
    }
    // Saved and flushed before the overlay clears: what the player sees next is what is stored.
    _mMeta->ResetContinent();
    ShowStartCountry();
    co_await Delay(CoveredSeconds, TimeScaleType::NORMAL);
    co_await UIM::FadeOut(FadeSeconds);
}

void UIPResetConfirmationPopup::ShowStartCountry() const {
    auto* config = Managers::Resolve<MConfig>();
    auto* camera = Managers::Resolve<MCamera>();
    if (!config || !config->StartContinent || !camera || !camera->MainCamera()) {
        return;
    }
    const auto& countries = CCountry::GetAllComponents();
    for (int i = 0; i < countries.Count(); ++i) {
        const CCountry* country = countries[i];
        if (country->UniqueID == config->StartContinent->StartCountryId && country->UnlockForFreeGO) {
            // The badge in the middle, and no other badge half on the screen.
            const glm::vec3 badge = country->UnlockForFreeGO->GetTransform().Position();
            const float size = camera->MainCamera()->Camera().OrthographicSize();
            const ViewRect keep{glm::vec2(badge) - glm::vec2(1.0f), glm::vec2(badge) + glm::vec2(1.0f)};
            camera->MoveSmoothlyTo(camera->ClearOfEdges(badge, size, BadgeBounds::Shown(), keep),
                                   CameraMoveSeconds);
            return;
        }
    }
}

} // namespace wf
