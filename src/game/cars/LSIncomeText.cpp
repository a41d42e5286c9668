#include "game/cars/LSIncomeText.h"

#include "game/cars/MIncomeText.h"
#include "platform/loop/Time.h"
#include "platform/soa/SoaSystemGroup.h"

namespace wf {

void LSIncomeText::Init(SoaSystemGroup& systems) {
    _labels.emplace(systems.World().Filter<SoaInclude<LCIncomeText>>());
}

void LSIncomeText::Run(SoaSystemGroup& systems) {
    if (!_mIncomeText && !(_mIncomeText = Managers::Resolve<MIncomeText>())) {
        return; // no manager, so no labels either: only it spawns them
    }
    const float deltaTime = Time::DeltaTime();
    const MIncomeTextSettings& settings = _mIncomeText->Settings();
    SoaWorld& world = systems.World();
    _labels->Each([&](SoaEntity entity, LCIncomeText& label) {
        label.CurrentTravelTime += deltaTime;
        const float t = label.Progress();
        label.Show(t, settings.TextPopupSizeCurve, settings.TextPopupAlphaCurve);
        if (t >= 1.0f || !label.TextT) {
            _mIncomeText->ReturnIncomeText(label);
            world.DelEntity(entity);
        }
    });
}

void LSIncomeText::Destroy(SoaSystemGroup& systems) {
    // Found again rather than trusted: when the whole scene goes, the manager may be gone already,
    // and then so is every count and pool this would put right.
    MIncomeText* manager = Managers::Resolve<MIncomeText>();
    if (!manager || !_labels) {
        return;
    }
    SoaWorld& world = systems.World();
    _labels->Each([&](SoaEntity entity, LCIncomeText& label) {
        manager->ReturnIncomeText(label);
        world.DelEntity(entity);
    });
}

} // namespace wf
