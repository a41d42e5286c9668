// A headless engine with a UI root (canvas, scaler, group, UIManager) and test entities whose
// hooks write to a journal, with animations that take a set number of unscaled seconds.
#pragma once

#include "framework/ui/UIM.h"
#include "framework/ui/UIManager.h"
#include "platform/async/Awaiters.h"
#include "platform/loop/Time.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace wf::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Plays for Duration unscaled seconds, honouring its token.
class StepAnimation : public UIAnimation {
public:
    explicit StepAnimation(float duration) : Duration(duration) {}
    float Duration;
    int Creations = 0, BeforeStarts = 0, Resets = 0, Plays = 0, Finished = 0;
    double StartedAt = -1.0, FinishedAt = -1.0;

    AsyncTask<> OnCreation() override {
        ++Creations;
        co_return;
    }
    void BeforeStart() override { ++BeforeStarts; }
    void ResetDefaultState() override { ++Resets; }
    AsyncTask<> Play(CancellationToken token) override {
        ++Plays;
        StartedAt = Time::UnscaledTimeSinceStart();
        double end = StartedAt + Duration;
        while (Time::UnscaledTimeSinceStart() < end - 1e-9) {
            co_await NextFrame(token);
        }
        ++Finished;
        FinishedAt = Time::UnscaledTimeSinceStart();
    }
};

template <class Base> class Recording : public Base {
protected:
    void Note(const char* hook) { Journal().push_back(this->Object().Name() + ":" + hook); }
    AsyncTask<> OnCreation() override {
        Note("OnCreation");
        co_return;
    }
    void OnShowBegin() override { Note(this->IsOpen.Value() ? "OnShowBegin(open)" : "OnShowBegin"); }
    void OnShowEnd() override { Note("OnShowEnd"); }
    void OnHideBegin() override { Note("OnHideBegin"); }
    void OnHideEnd() override { Note(this->IsVisible() ? "OnHideEnd" : "OnHideEnd(dark)"); }
};

class WinA : public Recording<UIWindow> {};
class WinB : public Recording<UIWindow> {};
class PanelP : public Recording<UIWindowDependentPanel> {};
class PanelQ : public Recording<UIWindowDependentPanel> {};
class PanelS : public Recording<UISelfDependentPanel> {};
class PopupX : public Recording<UIPopUpPanel> {};
class Plain : public UIEntity {};

// The parts every entity template needs on its root.
inline void AddUiRoot(SceneObject& root) {
    RectTransform::Of(root).Stretch();
    root.AddBehaviour<Canvas>();
    root.AddBehaviour<GraphicRaycaster>();
    root.AddBehaviour<CanvasGroup>();
}

// An entity template; openSeconds/closeSeconds > 0 give it one animation each way.
template <class E>
const ObjectTemplate& EntityTemplate(const std::string& name, float openSeconds = 0.0f,
                                     float closeSeconds = 0.0f) {
    return TemplateRegistry::Register(name, [openSeconds, closeSeconds](SceneObject& root) {
        AddUiRoot(root);
        E& entity = root.AddBehaviour<E>();
        if (openSeconds > 0.0f) {
            auto& a = root.CreateChild("Open").AddBehaviour<StepAnimation>(openSeconds);
            entity.SetOpenAnimations({AnimationData{&a}});
        }
        if (closeSeconds > 0.0f) {
            auto& a = root.CreateChild("Close").AddBehaviour<StepAnimation>(closeSeconds);
            entity.SetCloseAnimations({AnimationData{&a}});
        }
    });
}

class UIFixture : public EngineTest {
protected:
    UIFixture() { Journal().clear(); }
    // The engine goes before the config the manager was given.
    ~UIFixture() override { engine.reset(); }

    void Add(const ObjectTemplate& t, bool atStartUp = true) {
        config->UIEntities.push_back({&t, atStartUp});
    }
    // Window A (accompanied by panel P), window B (by P and Q), and both panels.
    void AddWindowsAndPanels(float open = 0.0f, float close = 0.0f) {
        Add(TemplateRegistry::Register("A", [](SceneObject& root) {
            AddUiRoot(root);
            root.AddBehaviour<WinA>().SetAccompanyingPanelTypes<PanelP>();
        }));
        Add(TemplateRegistry::Register("B", [](SceneObject& root) {
            AddUiRoot(root);
            root.AddBehaviour<WinB>().SetAccompanyingPanelTypes<PanelP, PanelQ>();
        }));
        Add(EntityTemplate<PanelP>("P", open, close));
        Add(EntityTemplate<PanelQ>("Q", open, close));
    }

    // Builds the UI root and lets the manager create and register every entity.
    UIManager& Boot(bool startFaded = false, int frames = 10) {
        SceneObject& root = ActiveScene().CreateObject("UIRoot");
        root.AddBehaviour<Canvas>();
        root.AddBehaviour<CanvasScaler>();
        root.AddBehaviour<CanvasGroup>();
        UIManager::Settings s;
        s.Config = config;
        s.StartFaded = startFaded;
        manager = &root.AddBehaviour<UIManager>(s);
        Frames(frames);
        return *manager;
    }
    template <class T> T& Entity() {
        T* e = manager->ResolveUIEntity<T>();
        EXPECT_NE(e, nullptr);
        return *e;
    }
    // Runs a task to its end, frames permitting; fails the test when it does not finish.
    void Finish(AsyncTask<>& task, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !task.IsDone(); ++i) {
            Frames(1);
        }
        ASSERT_TRUE(task.IsDone());
    }
    int CountInJournal(const std::string& line) const {
        return int(std::count(Journal().begin(), Journal().end(), line));
    }

    std::shared_ptr<UIConfig> config = std::make_shared<UIConfig>();
    UIManager* manager = nullptr;
};

} // namespace wf::test
