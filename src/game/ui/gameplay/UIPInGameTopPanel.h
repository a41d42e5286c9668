// The strip at the top of the gameplay screen: the player's level (counted from 1) with the level
// progress bar, which blinks full on every level change, the money in short form and the keys.
// Awarded keys fly from the map to the key icon before the count rises, then the icon pulses. While
// the continent can be reset a reset button shows; it offers the ready-to-reset popup. Under the
// middle of the strip, once a completed continent raised it above x1, the reset bonus ("Income x1.5").
//
// A window-dependent panel: it opens and closes with the gameplay window. It provides IKeyFlight
// while it is shown, and owns the bindings of one showing, the running key flights (cut short when
// it hides or goes, so the economy lands their keys at once), the key pulse and the level blinks.
#pragma once

#include "framework/core/Needs.h"
#include "framework/ui/UIWindowDependentPanel.h"
#include "game/data/IKeyFlight.h"
#include "game/data/IResetOffer.h"
#include "platform/async/CancellationToken.h"
#include "platform/math/AnimationCurve.h"
#include "platform/reactive/SubscriptionBag.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class Image;
class MCamera;
class MData;
class MMeta;
class PIButton;
class RectTransform;
class SceneObject;
class Text;
struct ObjectTemplate;

class UIPInGameTopPanel final : public UIWindowDependentPanel, public IKeyFlight {
public:
    static constexpr const char* TemplateName = "UIPInGameTopPanel";
    // A tap on the reset button counts once in this many seconds.
    static constexpr float ResetThrottleSeconds = 0.5f;
    // The level blink: seven half-second colour steps, ending on the back colour.
    static constexpr int BlinkSteps = 7;
    static constexpr float BlinkStepSeconds = 0.5f;
    static constexpr float FlightSeconds = 1.1f;

    // The parts and looks, set by the template.
    Text* CurrentLevelText = nullptr;
    Text* CurrentMoneyText = nullptr;
    Text* CurrentKeysText = nullptr;
    Image* ExperienceFill = nullptr;
    glm::vec4 ExperienceFillColor{0.36f, 0.80f, 0.98f, 1.0f};
    glm::vec4 ExperienceFillBackColor{1.0f, 0.93f, 0.45f, 1.0f};
    SceneObject* ResetButtonGO = nullptr;
    SceneObject* IncomeMultiplierGO = nullptr;
    Text* IncomeMultiplierText = nullptr;
    // Shown while the progress is not being saved (MData::SaveTrouble), with what the player may do.
    SceneObject* SaveNoticeGO = nullptr;
    Text* SaveNoticeText = nullptr;
    PIButton* ResetButton = nullptr;
    RectTransform* KeyScaleRT = nullptr;
    AnimationCurve KeyScaleCurve;
    float KeyScaleDuration = 0.45f;
    RectTransform* KeyIconTransform = nullptr;
    // Key images for flights, inactive between them, anchored at the panel's lower-left corner.
    std::vector<RectTransform*> FlyingKeys;
    AnimationCurve FlyPosCurve;
    AnimationCurve FlyScaleCurve;
    AnimationCurve FlyRotationCurve;

    // Registers the panel's template.
    static const ObjectTemplate& RegisterTemplate();
    // The notice's words for a store's cause ("database or disk is full").
    static std::string SaveNoticeFor(const std::string& trouble);

    // Flies a key image from the map point to the key icon; completes when it lands, or with an
    // OperationCanceledError when the panel hides or goes first.
    AsyncTask<> AnimateKeyAcquisition(glm::vec2 from) override;

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;
    void OnHideBegin() override;
    void OnHideEnd() override;
    void OnDisabled() override;

private:
    void BindProgressBar();
    void StartLevelUpEffect();
    void StartKeyPulse();
    void EndFlights();
    void ShowIncomeMultiplier();

    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    MCamera* _mCamera = nullptr;
    Needs<IResetOffer> _resetOffer{*this, LogLevel::Warning, "the reset button opens nothing"};
    SubscriptionBag _progressBarDisposable;
    SubscriptionBag _keyScaleDisposable;
    SubscriptionBag _lifetime;
    SubscriptionBag _provided;
    // Cancelled when the panel hides or goes: the flights then end at their next frame.
    std::unique_ptr<CancellationTokenSource> _flights;
    int _curKey = 0;
};

} // namespace wf
