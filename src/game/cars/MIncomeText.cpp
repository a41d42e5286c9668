#include "game/cars/MIncomeText.h"

#include "game/app/pools/MPool.h"
#include "game/cars/LCIncomeText.h"
#include "game/cars/MSimWorld.h"
#include "game/data/format/UtilityCalculations.h"
#include "platform/art/ArtAtlas.h"
#include "platform/core/Assert.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

#include <stdexcept>
#include <string>

namespace wf {

AnimationCurve MIncomeTextSettings::DefaultSizeCurve() {
    // The label pops in at 0.6 of its size, overshoots to 1.15 at 0.18 and settles at 1 by 0.4.
    return AnimationCurve({{0.0f, 0.6f, 0.0f, 6.0f}, {0.18f, 1.15f, 0.0f, 0.0f}, {0.4f, 1.0f, 0.0f, 0.0f}});
}

AnimationCurve MIncomeTextSettings::DefaultAlphaCurve() {
    return AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

MIncomeText::MIncomeText(MIncomeTextSettings settings) : _settings(std::move(settings)) {
    // Written as a negated test so that NaN is refused too, which a plain "at or below 0" would
    // let through.
    if (!(_settings.TextShowDuration > 0.0f)) {
        throw std::invalid_argument("settings: TextShowDuration must be above 0 seconds");
    }
    // Zero is allowed and turns the labels off, since a count of 0 is never below it.
    if (_settings.MaxSpawnedTextCount < 0) {
        throw std::invalid_argument("settings: MaxSpawnedTextCount must not be negative");
    }
}

const ObjectTemplate& MIncomeText::RegisterTemplate(const ArtAtlas* atlas, TextureId atlasTexture,
                                                    bool showAmount, Font* font) {
    return TemplateRegistry::Register(std::string(TemplateName), [=](SceneObject& root) {
        auto& sprite = root.CreateChild("Sprite").AddBehaviour<SpriteRenderer>();
        const float width = showAmount ? AmountLabelWidth : LabelWidth;
        const AtlasRegion* region = atlas ? atlas->Find(showAmount ? AmountSpriteName : SpriteName) : nullptr;
        if (region) {
            sprite.SetRegion(atlasTexture, *region, float(region->Size.x) / width);
        } else {
            sprite.SetSize(glm::vec2(width, width * 0.4f)); // no art (headless): a plain rectangle
        }
        if (!showAmount) {
            return;
        }
        // Centred in the room between the coin (a disc at the pill's left end) and the right end,
        // a hair in front of the pill; its em is half the pill's height.
        constexpr float pillHeight = AmountLabelWidth * 0.4f;
        constexpr float coinRight = -AmountLabelWidth * 0.5f + pillHeight;
        constexpr float textMiddle = (coinRight + AmountLabelWidth * 0.5f) * 0.5f;
        auto& text = root.CreateChild(std::string(AmountChildName)).AddBehaviour<TextRenderer>();
        text.GetTransform().SetLocalPosition({textMiddle, 0.0f, -0.01f});
        text.Order = 1;
        text.Color = glm::vec4(1.0f);
        text.SetFont(font);
        TextStyle style;
        style.PixelSize = 44;
        style.Align = TextAlign::Center;
        style.VerticalAlign = TextVerticalAlign::Middle;
        text.SetStyle(style);
        text.SetPixelsPerUnit(float(style.PixelSize) / (pillHeight * 0.5f));
    });
}

std::string MIncomeText::AmountText(double amount) {
    return "+" + UtilityCalculations::FormatDoubleShort(amount);
}

void MIncomeText::SpawnIncomeText(const glm::vec3& position, double amount) {
    if (CurrentSpawnedTextCount < _settings.MaxSpawnedTextCount) {
        SpawnIncomeTextEntity(position, amount);
    }
}

void MIncomeText::SpawnIncomeTextEntity(const glm::vec3& position, double amount) {
    ObjectPool* pool = _mPool ? _mPool->IncomeTextPool() : nullptr;
    if (!_textPopupPrefab || !pool || !_mSimWorld || !_mSimWorld->HasWorld()) {
        return;
    }
    Transform& instance = _mPool->Spawn(*_textPopupPrefab, *pool);
    SpriteRenderer* sprite =
        instance.ChildCount() > 0 ? instance.GetChild(0).Object().GetBehaviour<SpriteRenderer>() : nullptr;
    TextRenderer* amountText =
        instance.ChildCount() > 1 ? instance.GetChild(1).Object().GetBehaviour<TextRenderer>() : nullptr;
    if (amountText) {
        amountText->SetText(AmountText(amount));
    }
    ++CurrentSpawnedTextCount;

    SoaWorld& world = _mSimWorld->World();
    LCIncomeText& label = world.Add<LCIncomeText>(world.NewEntity());
    label.TextT = WeakRef<SceneObject>(&instance.Object());
    label.SR = WeakRef<SpriteRenderer>(sprite);
    label.Amount = WeakRef<TextRenderer>(amountText);
    label.StartColor = sprite ? sprite->Color : glm::vec4(1.0f);
    // Toward the viewer, so the label floats over the cities and roads it rises from.
    label.StartPos = {position.x + _settings.SpawnPosOffset.x, position.y + _settings.SpawnPosOffset.y,
                      position.z - 7.0f};
    label.FinishPos = label.StartPos + glm::vec3(0.0f, _settings.TextTravelDistance, 0.0f);
    label.TravelTime = _settings.TextShowDuration;
    label.CurrentTravelTime = 0.0f;
    // A pooled label still stands where and as its last life ended; it must not show there.
    label.Show(0.0f, _settings.TextPopupSizeCurve, _settings.TextPopupAlphaCurve);
}

// Call once per spawned label; the caller deletes the entity. The tally drops even when the
// label's object is already destroyed, or lost labels would use up the limit for good; only the
// hand-back to the pool is skipped.
void MIncomeText::ReturnIncomeText(const LCIncomeText& label) {
    WF_ASSERT(CurrentSpawnedTextCount > 0, "an income label returned that was never counted");
    --CurrentSpawnedTextCount;
    SceneObject* instance = label.TextT.Get();
    ObjectPool* pool = _mPool ? _mPool->IncomeTextPool() : nullptr;
    if (instance && pool) {
        _mPool->Despawn(*instance, *pool);
    }
}

AsyncTask<> MIncomeText::ManagerInitialization() {
    // Awaited into a local, not inside the if: GCC 12 resumes a freed frame when a co_await in an
    // if's condition suspends.
    const bool found =
        co_await Managers::ResolveAllAsync(*this, "no income labels are shown", _mPool, _mSimWorld);
    if (!found) {
        AbortRegistration();
        co_return;
    }
    // Registered with or without these: the income is paid all the same, only the labels are missing.
    _textPopupPrefab = TemplateRegistry::Find(std::string(TemplateName));
    // Looked up this once, so the template must be registered before this point.
    if (!_textPopupPrefab) {
        LogError("the income label template is not registered: no income labels are shown");
    }
    // This only reports: each spawn asks for the pool again.
    if (!_mPool->IncomeTextPool()) {
        LogError("MPool has no income label pool: no income labels are shown");
    }
}

} // namespace wf
