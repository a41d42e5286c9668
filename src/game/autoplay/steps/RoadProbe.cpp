/*
 * Prices a road by dragging from one city to the other and reading the popup mid-drag, then builds
 * it or backs out. Each phase queues the pointer moves and waits that lead up to the next, then a
 * copy of the step set to that phase, so the finger stays down from the drag until the look has
 * chosen where to lift it. The pair's key ties the phases to the notes, where the look leaves the
 * pair either priced or blocked.
 */
#include "game/autoplay/steps/RoadProbe.h"

#include "game/autoplay/AutoplayNotes.h"
#include "game/autoplay/OpenScreen.h"
#include "game/autoplay/PlayerView.h"
#include "game/autoplay/steps/BringIntoView.h"
#include "game/autoplay/steps/CloseMapPopups.h"
#include "game/autoplay/steps/PointerStep.h"
#include "game/autoplay/steps/StepQueue.h"
#include "game/autoplay/steps/WaitStep.h"
#include "game/map/components/CCity.h"
#include "game/ui/popups/UIPCostPopup.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace wf {

void RoadProbe::Plan(StepQueue& queue, CCity& from, CCity& to, bool buy) {
    queue.Then<CloseMapPopups>();
    // Aims at the midpoint, so cities at x 2 and 6 bring x 4 into view and both get an equal share
    // of the screen.
    queue.Then<BringIntoView>((from.GetTransform().Position() + to.GetTransform().Position()) * 0.5f);
    queue.Then<RoadProbe>(from, to, buy);
}

RoadProbe::RoadProbe(CCity& from, CCity& to, bool buy)
    : _key(AutoplayNotes::PairOf(from, to)), _from(&from), _to(&to), _buy(buy) {}

StepEnd RoadProbe::Run(StepContext& context) {
    // The check after the lift works from the key and the values saved at the look, so it alone
    // can run without the cities.
    if (_phase != Phase::Built && (!_from || !_to)) {
        return StepEnd::Gone;
    }
    switch (_phase) {
    case Phase::Drag:
        return Drag(context);
    case Phase::Look:
        return Look(context);
    case Phase::Built:
        return Built(context);
    }
    return StepEnd::Done;
}

std::unique_ptr<RoadProbe> RoadProbe::Next(Phase phase) const {
    // A copy, because the queue drops the running step once it returns Done; the key, the cities
    // and the saved values go along.
    auto next = std::make_unique<RoadProbe>(*this);
    next->_phase = phase;
    return next;
}

StepEnd RoadProbe::Drag(StepContext& context) {
    // Tested before the finger goes down, so giving up here leaves nothing to lift.
    if (!PlayerView::InSafeZone(PlayerView::ScreenOf(_from->GetTransform().Position())) ||
        !PlayerView::InSafeZone(PlayerView::ScreenOf(_to->GetTransform().Position()))) {
        context.Notes.RoadPrices.erase(_key);
        context.Notes.BlockedRoads.insert(_key); // too far apart to drag on one screen
        return StepEnd::Done;
    }
    const ScreenSpot a = ScreenSpot::City(*_from.Get());
    const ScreenSpot b = ScreenSpot::City(*_to.Get());
    context.Queue.Then<PointerStep>(PlatformEventType::PointerDown, a);
    PointerStep::Slide(context.Queue, a, b);
    context.Queue.Then<WaitStep>(3);
    context.Queue.Then(Next(Phase::Look));
    return StepEnd::Done;
}

StepEnd RoadProbe::Look(StepContext& context) {
    auto* popup = OpenScreen<UIPCostPopup>();
    const std::optional<double> price = popup ? PlayerView::Amount(popup->CostLabel) : std::nullopt;
    // The label is reached only when a price was read, which needs an open popup; its colour tells
    // whether the money covers the price.
    const bool enough = price && popup->CostLabel->Color != popup->NotEnoughMoneyColor;
    const double shownPrice = price.value_or(0.0);
    if (price) {
        context.Notes.RoadPrices[_key] = shownPrice;
        context.Notes.BlockedRoads.erase(_key);
    } else {
        // No price over the target: closed land across the line, or nothing left to build on it (a
        // chain through other cities built it piece by piece).
        context.Notes.RoadPrices.erase(_key);
        context.Notes.BlockedRoads.insert(_key);
    }
    const ScreenSpot a = ScreenSpot::City(*_from.Get());
    const ScreenSpot b = ScreenSpot::City(*_to.Get());
    if (_buy && enough) {
        auto built = Next(Phase::Built);
        built->_price = shownPrice;
        // Count and top panel are read while the finger is still down, since the lift queued below
        // is what builds and Built compares against them.
        built->_roadsBefore = PlayerView::RoadsShown();
        built->_before = PlayerView::TopPanel().value_or(ShownState{});
        context.Queue.Then<PointerStep>(PlatformEventType::PointerUp, b);
        context.Queue.Then<WaitStep>(10);
        context.Queue.Then(std::move(built));
        return StepEnd::Done;
    }
    // Back to the city it began on: lifted there, nothing is built.
    PointerStep::Slide(context.Queue, b, a);
    context.Queue.Then<PointerStep>(PlatformEventType::PointerUp, a);
    context.Queue.Then<WaitStep>(6);
    return StepEnd::Done;
}

StepEnd RoadProbe::Built(StepContext& context) {
    context.Notes.RoadPrices.erase(_key);
    // The line may pass other cities: every missing piece of it is built.
    if (PlayerView::RoadsShown() > _roadsBefore) {
        // A count that went from 4 to 6 still makes one note, at the one price the popup showed.
        context.Notes.Bought(_before, fmt::format("road {}-{}", _key.first, _key.second), _price);
    }
    return StepEnd::Done;
}

} // namespace wf
