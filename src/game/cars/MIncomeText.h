// MIncomeText: the manager of the floating income labels: spawns a pooled label where a trip paid,
// up to a limit of labels alive at once, and counts them; LSIncomeText animates them and hands
// each back here when it is done.
//
// Observes MPool (whose income label pool keeps the label objects) and MSimWorld (whose world holds
// one LCIncomeText entity per label); it awaits both before it registers, and neither waits on it.
// The scene makes it before MSimWorld, so it outlives the car world's systems that call back here.
// Owns its designer values (MIncomeTextSettings).
#pragma once

#include "framework/core/Manager.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/RenderTypes.h"
#include "platform/soa/SoaEntity.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

namespace wf {

class ArtAtlas;
class Font;
class MPool;
class MSimWorld;
struct LCIncomeText;
struct ObjectTemplate;

// The designer values of the income labels.
struct MIncomeTextSettings {
    // A label for each arrival on a busy map, but never a cloud of them over it.
    int MaxSpawnedTextCount = 24;
    float TextShowDuration = 1.1f;   // seconds a label lives; must be > 0
    float TextTravelDistance = 0.5f; // world units a label rises
    // From the arrival point to where the label appears: just above the city's building.
    glm::vec2 SpawnPosOffset{0.0f, 0.3f};
    // Read over a label's progress (0 to 1, a little past 1 in its last frame).
    AnimationCurve TextPopupSizeCurve = DefaultSizeCurve();
    AnimationCurve TextPopupAlphaCurve = DefaultAlphaCurve();

    // Pops in past its size and settles: 0.6 -> 1.15 at 0.18 -> 1 from 0.4 on.
    static AnimationCurve DefaultSizeCurve();
    // Opaque for the first half, then fades out.
    static AnimationCurve DefaultAlphaCurve();
};

class MIncomeText final : public Manager<MIncomeText> {
public:
    // The template the income label pool instantiates.
    static constexpr std::string_view TemplateName = "IncomeText";
    // The atlas region the label shows, and how wide it is drawn (world units).
    static constexpr std::string_view SpriteName = "income_label";
    static constexpr float LabelWidth = 0.55f;
    // With its amount: a wider pill whose coin is at the left and whose text sits on the right.
    static constexpr std::string_view AmountSpriteName = "income_pill";
    static constexpr float AmountLabelWidth = 1.0f;
    // The amount's text child, second under the label's root.
    static constexpr std::string_view AmountChildName = "Amount";

    // Throws std::invalid_argument naming "settings" for a duration that is not above 0 or a
    // negative maximum.
    explicit MIncomeText(MIncomeTextSettings settings = {});

    // Registers the label template under TemplateName (replacing an earlier one): a root whose
    // first child carries the sprite. Without an atlas (headless) the sprite is a plain rectangle.
    // With showAmount the sprite is the pill and a second child (AmountChildName) writes the trip's
    // pay on it in `font` ("+66", "+1.2k"); without, the plain "+$" tag shows and nothing is written.
    static const ObjectTemplate& RegisterTemplate(const ArtAtlas* atlas, TextureId atlasTexture,
                                                  bool showAmount = false, Font* font = nullptr);
    // What a label with its amount says for a trip that paid `amount`.
    static std::string AmountText(double amount);

    // Labels alive now.
    int CurrentSpawnedTextCount = 0;

    // The most labels alive at once.
    int MaxSpawnedTextCount() const { return _settings.MaxSpawnedTextCount; }
    const MIncomeTextSettings& Settings() const { return _settings; }

    // A label rising from `position` when fewer than the maximum are alive; otherwise nothing (the
    // income is paid all the same). A label with an amount child shows the amount on it.
    void SpawnIncomeText(const glm::vec3& position, double amount);
    // The spawn itself, whatever the count: a label from the pool, counted, with its entity in the
    // car world, shown at its start. Nothing (and nothing counted) before the manager has
    // registered or when the template, the pool or the world is missing.
    void SpawnIncomeTextEntity(const glm::vec3& position, double amount);
    // Uncounts a label whose life is over and returns its object, if it still exists, to the income
    // label pool. The caller deletes the label's entity.
    void ReturnIncomeText(const LCIncomeText& label);

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    MIncomeTextSettings _settings;
    const ObjectTemplate* _textPopupPrefab = nullptr;
    MPool* _mPool = nullptr;
    MSimWorld* _mSimWorld = nullptr;
};

} // namespace wf
