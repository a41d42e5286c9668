#include "CampaignChild.h"

#include "KillCheck.h"
#include "framework/core/Manager.h"
#include "game/app/GameStartup.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CCountry.h"
#include "game/playtest/GameScriptWorld.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/InputScript.h"
#include "platform/loop/ScriptPlayer.h"
#include "platform/loop/Time.h"
#include "platform/store/PlayerStore.h"

#include <cstdio>
#include <fmt/format.h>
#include <optional>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace wf::killcampaign {

namespace {

void Report(int fd, const std::string& line) {
    if (write(fd, line.data(), line.size()) != ssize_t(line.size())) {
        _exit(4); // the campaign is gone: nothing to report to
    }
}

// What the owned things of the record cost in money at the game's own prices: each road once, each
// grade above the first (which the road gives), each stat level, each paid area opening. Countries
// cost keys: the report gives the keys beside it.
double PriceOfOwned(const MMeta& meta, const ContinentSaveData& record) {
    // Every city of the map, shown or not (a closed area's are switched off), through its area.
    std::unordered_map<int, const CCity*> cities;
    const auto& areas = CArea::GetAllComponents();
    for (int i = 0; i < areas.Count(); ++i) {
        for (const CCity* city : areas[i]->Cities) {
            cities[city->UniqueID] = city;
        }
    }
    double price = 0.0;
    for (size_t id = 0; id < record.CitiesData.size(); ++id) {
        const auto here = cities.find(int(id));
        if (here == cities.end()) {
            continue;
        }
        const CitySaveData& city = record.CitiesData[id];
        for (int other : city.ConnectedCities) {
            const auto there = cities.find(other);
            if (other > int(id) && there != cities.end()) {
                price += meta.CalculateRoadCost(*here->second, *there->second);
            }
        }
        // The upgrade from grade g costs its tier's unit times g + 1.
        const double unit =
            meta.CalculateCityUpgradeCost(*here->second) / double(here->second->Grade.Value() + 1);
        for (int grade = 1; grade < city.Grade; ++grade) {
            price += unit * double(grade + 1);
        }
    }
    for (int level : {record.SpeedUpgradeLevel, record.IncomeUpgradeLevel, record.ExpUpgradeLevel}) {
        for (int l = 1; l <= level; ++l) {
            price += meta.CalculateUpgradeButtonCost(l);
        }
    }
    for (int n = 2; n <= record.UnlockedAreasCount; ++n) {
        price += meta.CalculateAreaUnlockCost(n);
    }
    return price;
}

// Reports the purchases and the reset as they happen, inside the frame, before anything of them
// is saved: a kill soon after one falls in the middle of it. An area or a country reaching Unlocked
// from an offer is an opening (its price: money for an area, keys for a country, 0 when free); the
// reset is the keys going to 0 with the level and the money back at the start, its first step after
// the analytics report.
class Markers {
public:
    Markers(int fd, MData& data, double startMoney) {
        const auto& areas = CArea::GetAllComponents();
        for (int i = 0; i < areas.Count(); ++i) {
            CArea* area = areas[i];
            _subscriptions.push_back(
                area->State.Subscribe([fd, area, prev = area->State.Value()](const AreaState& state) mutable {
                    if (state == AreaState::Unlocked &&
                        (prev == AreaState::CanUnlockForFree || prev == AreaState::CanUnlockForMoney)) {
                        const double price =
                            prev == AreaState::CanUnlockForMoney ? area->UnlockCost.Value() : 0.0;
                        Report(fd, fmt::format("M area {} {:.17g}\n", area->UniqueID, price));
                    }
                    prev = state;
                }));
        }
        const auto& countries = CCountry::GetAllComponents();
        for (int i = 0; i < countries.Count(); ++i) {
            CCountry* country = countries[i];
            _subscriptions.push_back(country->State.Subscribe(
                [fd, country, prev = country->State.Value()](const CountryState& state) mutable {
                    if (state == CountryState::Unlocked &&
                        (prev == CountryState::CanUnlock || prev == CountryState::CanUnlockForFree)) {
                        const int price = prev == CountryState::CanUnlock ? country->UnlockCost : 0;
                        Report(fd, fmt::format("M country {} {}\n", country->UniqueID, price));
                    }
                    prev = state;
                }));
        }
        _subscriptions.push_back(data.Keys.SubscribeToChanges([fd, &data, startMoney](const int& keys) {
            if (keys == 0 && data.CCData.Level == 0 && data.CCData.Money == startMoney) {
                Report(fd, fmt::format("M reset 0 {:.17g}\n", startMoney));
            }
        }));
    }

private:
    std::vector<Subscription> _subscriptions;
};

} // namespace

void PlayAndReport(const ChildPlay& play, int fd) {
    Log::SetStderr(false);
    std::vector<ScriptLine> events;
    std::string error;
    if (!InputScript::Load(play.Script.string(), events, error)) {
        std::fprintf(stderr, "killcampaign: %s\n", error.c_str());
        _exit(2);
    }
    ScriptPlayer player(std::move(events));
    GameScriptWorld world;
    if (!player.Check(world, error)) {
        std::fprintf(stderr, "killcampaign: %s\n", error.c_str());
        _exit(2);
    }
    GameStartup game(std::make_unique<HeadlessBackend>(), play.DataFolder, play.Content);
    if (!game.Ok()) {
        std::fprintf(stderr, "killcampaign: %s\n", game.Error().c_str());
        _exit(3);
    }
    Engine& engine = game.GetEngine();
    Subscription pay;
    std::optional<Markers> markers;
    bool listening = false;
    for (long long frame = 0; frame < play.Frames; ++frame) {
        player.InjectFor(engine, frame, &world);
        if (player.Failed()) {
            std::fprintf(stderr, "killcampaign: the script: %s\n", player.Error().c_str());
            _exit(5);
        }
        engine.RunFrame();
        MData* data = Managers::Resolve<MData>();
        MMeta* meta = Managers::Resolve<MMeta>();
        // Prices need every area registered: its tier is read from the record then.
        if (!data || !meta || !data->ContinentLoaded() ||
            size_t(CArea::GetAllComponents().Count()) != data->CCData.AreasData.size()) {
            Report(fd, fmt::format("S {}\n", frame));
            continue;
        }
        if (!listening) {
            listening = true;
            // Nothing is paid before the first road, which needs a frame of play with the record.
            pay = meta->IncomeAdded.Subscribe([fd](const double& paid) {
                Report(fd, fmt::format("I {:.6f} {:.17g}\n", Time::UnscaledTimeSinceStart(), paid));
            });
            const MConfig* config = Managers::Resolve<MConfig>();
            markers.emplace(fd, *data, config ? double(config->Core().StartMoney) : -1.0);
            Report(fd, fmt::format("L {:.17g}\n", config ? double(config->Core().LevelSaveMinSeconds) : 0.0));
        }
        // The store commits on a thread of its own: what the frame reports owning is what was
        // written by its end, so a kill after the report can lose only what came later.
        if (!PlayerStore::Get().WaitForWrites()) {
            _exit(4);
        }
        Report(fd, fmt::format("F {} {:.6f} {:.17g} {} {:.17g} {} {}\n", frame,
                               Time::UnscaledTimeSinceStart(), data->CCData.Money, OwnedHash(data->CCData),
                               PriceOfOwned(*meta, data->CCData), data->KeysOwned(), data->CCData.Level));
    }
    Report(fd, "E\n");
    for (;;) {
        pause(); // a stop now would save: the campaign kills instead
    }
}

void StartAndStop(const ChildPlay& play) {
    Log::SetStderr(false);
    GameStartup game(std::make_unique<HeadlessBackend>(), play.DataFolder, play.Content);
    if (!game.Ok()) {
        std::fprintf(stderr, "killcampaign: the restart: %s\n", game.Error().c_str());
        _exit(3);
    }
    game.GetEngine().RunFrames(int(play.Frames));
    const bool loaded = Managers::Resolve<MData>() && Managers::Resolve<MData>()->ContinentLoaded();
    _exit(game.Stop() && loaded ? 0 : 1);
}

} // namespace wf::killcampaign
