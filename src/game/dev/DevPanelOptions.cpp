/*
 * Reads live game state into local copies, offers them to the panel's view, and calls a setter
 * only when the view reports an edit. MData and the UI entities are looked up again for each
 * operation, so no pointer is kept between calls and each use handles a missing one. Money passes
 * through text in both directions because its range is far beyond an integer field.
 */
#include "game/dev/DevPanelOptions.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIM.h"
#include "game/data/MData.h"
#include "game/map/components/CCity.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace wf {

namespace {

MData* Data() {
    return Managers::Resolve<MData>();
}

void ShowOrHide(UIEntity* entity, bool show) {
    if (entity) {
        (show ? entity->Show(false) : entity->Hide(false)).Forget();
    }
}

} // namespace

std::string DevPanelOptions::MoneyText(double money) {
    if (!(money > WholeMoneyLimit)) {
        return fmt::format("{}", std::llround(money));
    }
    // Five significant digits: the power of ten that leaves 10000..99999 in front, then rounding,
    // which may carry into a sixth digit (99999.5 -> 100000) and so one power more.
    int exponent = int(std::floor(std::log10(money))) - 4;
    // For 123456789 the exponent is 8 - 4 = 4, and 12345.6789 rounds to 12346.
    long double mantissa = std::roundl((long double)money / std::pow(10.0L, exponent));
    if (mantissa >= 100000.0L) {
        // 999999 arrives here as 100000 with exponent 1 and leaves as 10000 with exponent 2,
        // keeping five digits.
        mantissa = std::roundl(mantissa / 10.0L);
        ++exponent;
    } else if (mantissa < 10000.0L) { // log10 just below a power of ten
        // Divides the original money again, since scaling the already rounded mantissa would lose
        // its fifth digit.
        mantissa = std::roundl((long double)money / std::pow(10.0L, --exponent));
    }
    return fmt::format("{}E+{}", (long long)mantissa, exponent);
}

double DevPanelOptions::MoneyFromText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return 0.0;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars accepts a leading minus but not a plus, so one plus is removed first.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12abc"; the finite check is needed because
    // from_chars also parses "inf" and "nan".
    if (fault != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0) {
        return 0.0;
    }
    return value;
}

void DevPanelOptions::Show(IDevOptionsView& view) {
    if (view.Category(AppCategory)) {
        if (view.Button("ResetPlayerData")) {
            ResetPlayerData();
        }
        bool hide = HideUI();
        if (view.Toggle("HideUI", hide)) {
            SetHideUI(hide);
        }
    }
    if (view.Category(GameplayCategory)) {
        int level = CurrentLevel();
        if (view.IntField("CurrentLevel", level)) {
            SetCurrentLevel(level);
        }
        // This text is rounded: 123456789 shows as "12346E+4", which parses back as 123460000.
        // Storing it without an edit would change the exact amount.
        std::string money = CurrentMoney();
        if (view.TextField("CurrentMoney", money)) {
            SetCurrentMoney(money);
        }
        int keys = CurrentKeys();
        if (view.IntField("CurrentKeys", keys)) {
            SetCurrentKeys(keys);
        }
        if (view.Button("SetMaxMoney")) {
            SetMaxMoney();
        }
        if (view.Button("UpgradeAllOpenCitiesToMax")) {
            UpgradeAllOpenCitiesToMax();
        }
    }
}

void DevPanelOptions::ResetPlayerData() {
    MData* data = Data();
    // Returns before the quit request, so the game keeps running when nothing could be wiped.
    if (!data) {
        Log::Warning("[DevPanelOptions]: MData is not registered: the player's data is not reset");
        return;
    }
    data->WipeStore();
    Engine::Current().RequestQuit();
}

bool DevPanelOptions::HideUI() const {
    const UIWGameplay* window = UIM::ResolveUIEntity<UIWGameplay>();
    // A missing window counts as hidden.
    return !window || !window->IsOpen.Value();
}

void DevPanelOptions::SetHideUI(bool hide) {
    ShowOrHide(UIM::ResolveUIEntity<UIWGameplay>(), !hide);
    ShowOrHide(UIM::ResolveUIEntity<UIPInGameTopPanel>(), !hide);
}

int DevPanelOptions::CurrentLevel() const {
    const MData* data = Data();
    return data ? data->CCData.Level : 0;
}

void DevPanelOptions::SetCurrentLevel(int level) {
    if (MData* data = Data()) {
        data->CCData.Level = level;
    }
}

std::string DevPanelOptions::CurrentMoney() const {
    const MData* data = Data();
    return MoneyText(data ? data->CCData.Money : 0.0);
}

// Text that MoneyFromText refuses sets the money to 0; the previous amount is not kept.
void DevPanelOptions::SetCurrentMoney(std::string_view text) {
    if (MData* data = Data()) {
        data->CCData.Money = MoneyFromText(text);
    }
}

int DevPanelOptions::CurrentKeys() const {
    const MData* data = Data();
    return data ? data->Keys.Value() : 0;
}

void DevPanelOptions::SetCurrentKeys(int keys) {
    if (MData* data = Data()) {
        data->Keys.SetValue(keys);
    }
}

void DevPanelOptions::SetMaxMoney() {
    if (MData* data = Data()) {
        data->CCData.Money = MaxMoney;
    }
}

void DevPanelOptions::UpgradeAllOpenCitiesToMax() {
    for (CCity* city : CCity::GetAllComponents()) {
        // Grade 0 is skipped because it marks an unconnected city, while grades 1 and 2 rise to 3
        // through the observable value.
        if (city->Grade.Value() > 0) {
            city->Grade.SetValue(CCity::MaxGrade);
        }
    }
}

} // namespace wf
