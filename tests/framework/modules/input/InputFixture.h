// A headless scene for the gesture module: an event system, a full-screen input catcher carrying
// the input surface, and MInput on it, driven by real platform pointer events. Every signal the
// module sends is written to `heard` as a short word ("tap", "right", "swipe(1,0)", "down", ...),
// so a test compares whole sequences.
#pragma once

#include "framework/modules/input/InputSurface.h"
#include "framework/modules/input/MInput.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputCatcher.h"
#include "support/EngineTest.h"
#include "support/PointerEvents.h"

#include <cmath>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace wf::test {

class InputFixture : public EngineTest {
protected:
    explicit InputFixture(glm::ivec2 screen = {1080, 1920}) : EngineTest(screen) {
        Make("EventSystem").AddBehaviour<EventSystem>();
        SceneObject& catcher = Make("InputCatcher");
        catcher.AddBehaviour<InputCatcher>();
        surface = &catcher.AddBehaviour<InputSurface>();
        settings.Surface = surface;
    }

    // Makes, configures and enables the module, and listens to everything it sends.
    MInput& Start() {
        SceneObject& o = Make("MInput");
        o.SetActive(false);
        input = &o.AddBehaviour<MInput>();
        input->Configure(settings);
        o.SetActive(true);
        Listen();
        Frames(1);
        return *input;
    }

    // One platform event, handled in the frame this runs.
    void Send(PlatformEventType type, glm::vec2 p, int pointer = 0) {
        PushPointer(*backend, type, pointer, p);
        Frames(1);
    }
    void Down(glm::vec2 p, int pointer = 0) { Send(PlatformEventType::PointerDown, p, pointer); }
    void Move(glm::vec2 p, int pointer = 0) { Send(PlatformEventType::PointerMove, p, pointer); }
    void Up(glm::vec2 p, int pointer = 0) { Send(PlatformEventType::PointerUp, p, pointer); }
    void LoseFocus() {
        PlatformEvent e;
        e.Type = PlatformEventType::Focus;
        e.Focused = false;
        backend->Push(e);
        Frames(1);
    }
    // Only the gesture words, without the raw events and holds.
    std::vector<std::string> Gestures() const {
        std::vector<std::string> out;
        for (const std::string& w : heard) {
            if (w.starts_with("swipe") || w == "right" || w == "left" || w == "up" || w == "down" ||
                w.starts_with("tap")) {
                out.push_back(w);
            }
        }
        return out;
    }
    // The raw events and holds only, to check that every start heard its end.
    std::vector<std::string> Strokes() const {
        std::vector<std::string> out;
        for (const std::string& w : heard) {
            if (w.starts_with("raw") || w.starts_with("hold")) {
                out.push_back(w);
            }
        }
        return out;
    }

    InputSurface* surface = nullptr;
    MInput* input = nullptr;
    MInputSettings settings;
    std::vector<std::string> heard;
    std::vector<float> holds; // seconds of each OnHoldReleased
    SubscriptionBag listening;

private:
    void Word(Signal<>& s, std::string word) {
        s.Subscribe([this, word] { heard.push_back(word); }).AddTo(listening);
    }
    static std::string Round(float v) { return fmt::format("{}", std::round(v * 100.0f) / 100.0f); }
    void Listen() {
        Word(input->OnTap, "tap");
        Word(input->OnLeftTap, "tap:left");
        Word(input->OnRightTap, "tap:right");
        Word(input->OnSwipeRight, "right");
        Word(input->OnSwipeLeft, "left");
        Word(input->OnSwipeUp, "up");
        Word(input->OnSwipeDown, "down");
        Word(input->OnHoldStarted, "hold");
        input->OnSwipe
            .Subscribe(
                [this](glm::vec2 d) { heard.push_back("swipe(" + Round(d.x) + "," + Round(d.y) + ")"); })
            .AddTo(listening);
        input->OnHoldReleased
            .Subscribe([this](float s) {
                heard.push_back("hold:end");
                holds.push_back(s);
            })
            .AddTo(listening);
        auto raw = [this](Signal<glm::vec2>& s, std::string word) {
            s.Subscribe([this, word](glm::vec2) { heard.push_back(word); }).AddTo(listening);
        };
        raw(input->OnPointerDown, "raw:down");
        raw(input->OnPointerUp, "raw:up");
        raw(input->OnDragBegin, "raw:begin");
        raw(input->OnDragEnd, "raw:end");
    }
};

} // namespace wf::test
