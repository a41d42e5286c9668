// The developer panel: a Dear ImGui window over the game that lists the registered option
// containers by category. Builds with the developer switch EnableDevPanel enable it; from then on
// F1 opens and closes it.
//
// It is the engine's overlay, so it sees input before the game does: while it is open, a press
// that lands on the panel (and the moves and release of that pointer), a wheel over it and any key
// while one of its fields is being typed into are the panel's and never reach the map. Owns its
// ImGui context and its driver (the window side); observes the containers while their handles live.
#pragma once

#include "platform/devpanel/IDevOptions.h"
#include "platform/devpanel/IDevPanelDriver.h"
#include "platform/loop/IEngineOverlay.h"
#include "platform/reactive/Subscription.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

struct ImGuiContext;

namespace wf {

class DevPanel final : public IEngineOverlay {
public:
    static constexpr const char* Title = "Developer panel";

    explicit DevPanel(std::unique_ptr<IDevPanelDriver> driver);
    ~DevPanel() override;
    DevPanel(const DevPanel&) = delete;
    DevPanel& operator=(const DevPanel&) = delete;

    // The panel the current engine carries, or null (no engine, or a build without a panel).
    static DevPanel* Installed();

    // Lets F1 open the panel from now on; until then it takes no input and draws nothing.
    void Enable();
    bool Enabled() const { return _enabled; }
    // Opens or closes it (F1 does the same once enabled). Closing lets go of a held pointer.
    void SetOpen(bool open);
    bool IsOpen() const { return _open; }
    // The panel's window on screen, in the engine's pixels (bottom-left origin, y up): x, y, width,
    // height. Empty until the panel has been drawn open once.
    glm::vec4 WindowRect() const { return _windowRect; }

    // Lists the container's options, after the ones added before, while the handle lives (a handle
    // that outlives the panel does nothing).
    Subscription AddOptions(IDevOptions& options);

    bool TakeEvent(const PlatformEvent& e) override;
    void Draw() override;

private:
    bool OverWindow(glm::vec2 position) const;
    bool TakePointer(const PlatformEvent& e);
    void FeedPointer();
    void ShowWindow();

    std::unique_ptr<IDevPanelDriver> _driver;
    ImGuiContext* _context = nullptr;
    std::shared_ptr<std::vector<IDevOptions*>> _options = std::make_shared<std::vector<IDevOptions*>>();
    float _scale = 1.0f; // points per ImGui unit, from the screen's size
    bool _enabled = false;
    bool _open = false;
    // The one pointer the panel follows, in engine pixels; the id of the pointer whose press began
    // on the panel (-1: none), so its drag stays the panel's even when it leaves the window.
    glm::vec2 _pointer{-1.0e6f};
    int _heldPointer = -1;
    bool _pressedThisFrame = false;
    float _wheel = 0.0f;
    glm::vec4 _windowRect{0.0f};
};

} // namespace wf
