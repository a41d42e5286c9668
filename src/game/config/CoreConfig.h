// Economy and car tuning, read by the economy formulas, road building and car dispatch.
//
// Plain data with the designers' defaults; loaded from content/config/CoreConfig.json.
#pragma once

#include "framework/modules/JsonMathCodecs.h"
#include "game/config/ConfigReference.h"

#include <glm/vec2.hpp>
#include <string>

namespace wf {

struct ObjectTemplate;

struct CoreConfig {
    static constexpr const char* FileName = "CoreConfig.json";

    std::string RoadPrefab;         // name of the road object template (TemplateRegistry)
    float CarSpeed = 0.5f;          // map units per second, before speed upgrades
    glm::vec2 MinMaxCarDelay{0.0f}; // least and greatest delay between two cars of a city, seconds
    float RoadTripMoneyMultiplier = 0.25f;
    float RoadCostPerUnit = 100.0f;
    int StartMoney = 500;
    int CostToUnlock = 1000;
    int CostToUpgrade = 350;
    int EarlyGameBoost = 10;
    float CostExponent = 1.5f; // rounded to the nearest integer, ties to even, where it is used
    int PointsPerLevel = 1000;
    int PointsEarlyGameBoost = 250;
    int CostPerUpgrade = 0;
    float SpeedPerUpgrade = 0.05f;
    float IncomePerUpgrade = 0.05f;
    float ExpPerUpgrade = 0.05f;
    // A reset worth taking: each completed continent adds ResetIncomeBonus to a lasting multiplier
    // of trip money and experience (1 + bonus x completions: x1.5, x2, x2.5 with 0.5). Off: every
    // run pays as the first.
    bool ResetBonusEnabled = true;
    float ResetIncomeBonus = 0.5f;
    // Offline earnings: a start or a resume at least OfflineMinAwayMinutes after the game was last
    // seen pays OfflineShare of the trip income per minute measured over the last
    // OfflineRateMinutes of play, for each minute away up to OfflineCapMinutes. Off: nothing is
    // paid for time away and nothing of it is stored.
    bool OfflineEarningsEnabled = true;
    float OfflineMinAwayMinutes = 5.0f;
    float OfflineShare = 0.5f;
    float OfflineCapMinutes = 120.0f;
    float OfflineRateMinutes = 5.0f;
    // Switches beyond the first design, off to play without them: the save code a player carries to
    // another device (the settings' export and import), and the rolling backups of the store with
    // the restore of the newest good one at a damaged start.
    bool SaveCodes = true;
    bool RollingBackups = true;
    // A level change saves the continent record at most once per this many seconds of play: a
    // later one within that time marks the record due, and the due save is made when the time is
    // up or by any save before it (pause, focus loss, quit, a purchase, a reset), so a kill loses
    // at most this much of the level's progress. On a large continent levels can come every frame,
    // and a save of the whole record each time would be most of the frame. 0: every level change
    // saves at once.
    float LevelSaveMinSeconds = 1.0f;

    template <class F> void Fields(F& f) {
        f("RoadPrefab", RoadPrefab);
        f("CarSpeed", CarSpeed);
        f("MinMaxCarDelay", MinMaxCarDelay);
        f("RoadTripMoneyMultiplier", RoadTripMoneyMultiplier);
        f("RoadCostPerUnit", RoadCostPerUnit);
        f("StartMoney", StartMoney);
        f("CostToUnlock", CostToUnlock);
        f("CostToUpgrade", CostToUpgrade);
        f("EarlyGameBoost", EarlyGameBoost);
        f("CostExponent", CostExponent);
        f("PointsPerLevel", PointsPerLevel);
        f("PointsEarlyGameBoost", PointsEarlyGameBoost);
        f("CostPerUpgrade", CostPerUpgrade);
        f("SpeedPerUpgrade", SpeedPerUpgrade);
        f("IncomePerUpgrade", IncomePerUpgrade);
        f("ExpPerUpgrade", ExpPerUpgrade);
        f("ResetBonusEnabled", ResetBonusEnabled);
        f("ResetIncomeBonus", ResetIncomeBonus);
        f("OfflineEarningsEnabled", OfflineEarningsEnabled);
        f("OfflineMinAwayMinutes", OfflineMinAwayMinutes);
        f("OfflineShare", OfflineShare);
        f("OfflineCapMinutes", OfflineCapMinutes);
        f("OfflineRateMinutes", OfflineRateMinutes);
        f("SaveCodes", SaveCodes);
        f("RollingBackups", RollingBackups);
        f("LevelSaveMinSeconds", LevelSaveMinSeconds);
    }

    // The road template, or null when RoadPrefab names none.
    const ObjectTemplate* RoadTemplate() const;

    // A road template must be named, car delays must be an ordered range of non-negative seconds,
    // and the speed and upgrade price must be positive; the reset bonus is not negative, the offline
    // share is a fraction, the offline minutes are positive with the cap above the least away, and
    // the least time between two level saves is 0 or more seconds.
    void Validate(ConfigIssues& issues) const;
    void CollectReferences(std::vector<ConfigReference>& out) const;
};

} // namespace wf
