#include "platform/devpanel/DevPanel.h"

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/text/FontSet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <imgui.h>
#include <string>

namespace wf {

namespace {

// ImGui's widgets for the containers. Ids are the labels, so two options of one container must not
// share a label; two containers are kept apart by an id scope each.
class ImGuiOptionsView final : public IDevOptionsView {
public:
    bool Category(const char* label) override {
        return ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen);
    }
    bool Button(const char* label) override { return ImGui::Button(label); }
    bool Toggle(const char* label, bool& value) override { return ImGui::Checkbox(label, &value); }
    bool IntField(const char* label, int& value) override {
        return ImGui::InputInt(label, &value, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue);
    }
    bool TextField(const char* label, std::string& text) override {
        // While the field is being typed into ImGui keeps its own copy; text is the value shown
        // when it is not, and what was typed once Enter commits it.
        char buffer[128] = {};
        text.copy(buffer, sizeof(buffer) - 1);
        if (!ImGui::InputText(label, buffer, sizeof(buffer), ImGuiInputTextFlags_EnterReturnsTrue)) {
            return false;
        }
        text = buffer;
        return true;
    }
};

// The panel is sized for a finger on a phone-shaped window: about a point per 1/960 of its height.
float PanelScale(glm::ivec2 pixels) {
    return std::max(1.0f, std::round(float(std::min(pixels.x * 16 / 9, pixels.y)) / 960.0f * 2.0f) / 2.0f);
}

bool IsPointer(PlatformEventType type) {
    return type == PlatformEventType::PointerDown || type == PlatformEventType::PointerMove ||
           type == PlatformEventType::PointerUp || type == PlatformEventType::PointerCancel;
}

} // namespace

DevPanel::DevPanel(std::unique_ptr<IDevPanelDriver> driver) : _driver(std::move(driver)) {
    if (!_driver) {
        throw std::invalid_argument("driver");
    }
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // where the window was is not worth a file in the player's folder
    io.LogFilename = nullptr;
}

DevPanel::~DevPanel() {
    ImGui::SetCurrentContext(_context);
    _driver.reset(); // lets go of the window while the context it was bound to still exists
    ImGui::DestroyContext(_context);
}

DevPanel* DevPanel::Installed() {
    return Engine::HasCurrent() ? dynamic_cast<DevPanel*>(Engine::Current().Overlay()) : nullptr;
}

void DevPanel::Enable() {
    if (_enabled) {
        return;
    }
    _enabled = true;
    ImGui::SetCurrentContext(_context);
    _scale = PanelScale(_driver->PixelSize());
    ImGuiIO& io = ImGui::GetIO();
    const std::string regular = FontPaths::System().Regular;
    std::error_code missing;
    if (std::filesystem::exists(regular, missing)) {
        io.Fonts->AddFontFromFileTTF(regular.c_str(), 15.0f * _scale);
    } else {
        Log::Warning("[DevPanel]: " + regular + " is missing: the panel uses ImGui's own font");
        ImFontConfig font;
        font.SizePixels = 13.0f * _scale;
        io.Fonts->AddFontDefault(&font);
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(_scale);
    ImGui::GetStyle().Alpha = 0.95f;
    _driver->Start();
}

void DevPanel::SetOpen(bool open) {
    _open = open && _enabled;
    if (!_open) {
        _heldPointer = -1;
        _pressedThisFrame = false;
        _wheel = 0.0f;
    }
}

Subscription DevPanel::AddOptions(IDevOptions& options) {
    _options->push_back(&options);
    // The list is shared with the handle only weakly: a handle kept past the panel does nothing.
    return Subscription([list = std::weak_ptr(_options), added = &options] {
        if (auto alive = list.lock()) {
            std::erase(*alive, added);
        }
    });
}

bool DevPanel::OverWindow(glm::vec2 position) const {
    return position.x >= _windowRect.x && position.x < _windowRect.x + _windowRect.z &&
           position.y >= _windowRect.y && position.y < _windowRect.y + _windowRect.w;
}

bool DevPanel::TakeEvent(const PlatformEvent& e) {
    if (!_enabled) {
        return false;
    }
    if (e.Type == PlatformEventType::Key && e.Key == KeyCode::F1) {
        SetOpen(!_open);
        return true;
    }
    if (!_open) {
        return false;
    }
    if (IsPointer(e.Type)) {
        return TakePointer(e);
    }
    if (e.Type == PlatformEventType::Wheel && OverWindow(e.Position)) {
        _pointer = e.Position;
        _wheel += e.WheelDelta;
        return true;
    }
    if (e.Type == PlatformEventType::Key) {
        ImGui::SetCurrentContext(_context);
        return ImGui::GetIO().WantCaptureKeyboard;
    }
    return false;
}

bool DevPanel::TakePointer(const PlatformEvent& e) {
    if (_heldPointer >= 0) {
        if (e.PointerId != _heldPointer) {
            return false; // a second finger on the map is the map's
        }
        _pointer = e.Position;
        if (e.Type == PlatformEventType::PointerUp || e.Type == PlatformEventType::PointerCancel) {
            _heldPointer = -1;
        }
        return true;
    }
    if (e.Type == PlatformEventType::PointerDown && OverWindow(e.Position)) {
        _pointer = e.Position;
        _heldPointer = e.PointerId;
        _pressedThisFrame = true;
        return true;
    }
    // Elsewhere the pointer is the game's; the panel only follows it, to show what it hovers.
    if (e.Type == PlatformEventType::PointerMove) {
        _pointer = e.Position;
    }
    return false;
}

void DevPanel::FeedPointer() {
    ImGuiIO& io = ImGui::GetIO();
    const float height = io.DisplaySize.y * io.DisplayFramebufferScale.y;
    io.MousePos = ImVec2(_pointer.x / io.DisplayFramebufferScale.x,
                         (height - _pointer.y) / io.DisplayFramebufferScale.y);
    // A press and its release in one frame still reach ImGui as a press: the release waits a frame.
    io.MouseDown[0] = _pressedThisFrame || _heldPointer >= 0;
    io.MouseWheel = _wheel;
    _pressedThisFrame = false;
    _wheel = 0.0f;
}

void DevPanel::Draw() {
    if (!_open) {
        return;
    }
    ImGui::SetCurrentContext(_context);
    _driver->NewFrame();
    FeedPointer();
    ImGui::NewFrame();
    ShowWindow();
    ImGui::Render();
    if (ImDrawData* data = ImGui::GetDrawData()) {
        _driver->Render(*data);
    }
}

void DevPanel::ShowWindow() {
    const ImGuiIO& io = ImGui::GetIO();
    // Below the game's top panel, so money and level can be watched while they are changed.
    ImGui::SetNextWindowPos(ImVec2(12.0f * _scale, io.DisplaySize.y * 0.16f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(Title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextDisabled("F1 closes the panel; Enter applies a typed value");
        ImGuiOptionsView view;
        for (std::size_t i = 0; i < _options->size(); ++i) {
            ImGui::PushID(int(i));
            (*_options)[i]->Show(view);
            ImGui::PopID();
        }
    }
    // Kept whether folded or not: the folded title bar is still the panel's to touch.
    const ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    ImGui::End();
    const ImVec2 scale = io.DisplayFramebufferScale;
    const float height = io.DisplaySize.y * scale.y;
    _windowRect = {position.x * scale.x, height - (position.y + size.y) * scale.y, size.x * scale.x,
                   size.y * scale.y};
}

} // namespace wf
