// The game's options in the developer panel: "App Options" (wipe the player's data and quit, hide
// the UI) and "Gameplay Options" (level, money and keys, the largest money, every open city at
// the top grade).
//
// Keeps no state of its own: every read and write goes to MData (through Managers::Resolve, so
// while it is not registered the values read 0 and writes do nothing) and the UI manager at the
// moment the panel shows or applies an option. Money and level are plain fields of the continent
// record: writing them notifies nobody, and the displays follow through MMeta's per-frame mirrors.
#pragma once

#include "platform/devpanel/IDevOptions.h"

#include <string>
#include <string_view>

namespace wf {

class DevPanelOptions final : public IDevOptions {
public:
    static constexpr const char* AppCategory = "App Options";
    static constexpr const char* GameplayCategory = "Gameplay Options";
    // Half the largest finite double: the money SetMaxMoney gives, still room to earn more.
    static constexpr double MaxMoney = 8.988465674311579e307;
    // Money up to this is shown whole; above it with five significant digits and a power of ten.
    static constexpr double WholeMoneyLimit = 100000.0;

    // Money as the panel shows it: "0" form ("100000") up to WholeMoneyLimit, "00000E+0" form
    // above it ("12346E+4" for 123456789). Halves round away from zero.
    static std::string MoneyText(double money);
    // The money a typed text stands for: a number (surrounding spaces allowed), or 0 when the text
    // is not one, is not finite, or is not above 0.
    static double MoneyFromText(std::string_view text);

    void Show(IDevOptionsView& view) override;

    // Deletes every stored key and quits; the current record is not written back, so the next start
    // is a first start.
    void ResetPlayerData();
    // True while the gameplay window is not open.
    bool HideUI() const;
    // Hides (true) or shows the gameplay window and its panels, without animation.
    void SetHideUI(bool hide);
    int CurrentLevel() const;
    void SetCurrentLevel(int level);
    std::string CurrentMoney() const;
    void SetCurrentMoney(std::string_view text);
    int CurrentKeys() const;
    void SetCurrentKeys(int keys);
    void SetMaxMoney();
    // Every enabled city above grade 0 goes to the top grade; cities not yet connected stay at 0.
    void UpgradeAllOpenCitiesToMax();
};

} // namespace wf
