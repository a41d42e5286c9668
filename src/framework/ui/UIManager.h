// The UI manager: sits on the scene's root UI canvas, builds every UI entity and window
// transition of its UIConfig, and is the only path by which entities are shown and hidden.
//
// Owns the drawing groups (children of its object, later ones drawn above earlier ones:
// "DefaultParent", "Windows", "WindowDependentPanels", "SelfDependentPanels", "PopUpPanels",
// "Transitions", "FadeImage"), the registry of entities by exact type, the window stack with the
// current window, the shown panels in show order, and the full-screen fade overlay. It registers
// itself in the ManagersContainer under UIManager when enabled (no initialisation is awaited)
// and is never catalogued, so start-up does not wait for it.
#pragma once

#include "framework/core/Manager.h"
#include "framework/ui/UIConfig.h"
#include "framework/ui/UIEntity.h"
#include "framework/ui/UIPanel.h"
#include "framework/ui/UIPopUpPanel.h"
#include "framework/ui/UISelfDependentPanel.h"
#include "framework/ui/UITransition.h"
#include "framework/ui/UIWindow.h"
#include "framework/ui/UIWindowDependentPanel.h"
#include "platform/math/Color.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/SubscriptionBag.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace wf {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Image;
class SceneObject;

class UIManager : public Manager<> {
public:
    static constexpr float DEFAULT_TIMEOUT = 30.0f;
    using TaskFactory = std::function<AsyncTask<>()>;

    // The designer-set fields, given when the manager is added to its object.
    struct Settings {
        // Required: without it the manager reports and removes itself.
        std::shared_ptr<UIConfig> Config;
        // Whether the screen starts covered by the fade overlay.
        bool StartFaded = true;
        // The overlay's starting colour (its alpha is ignored).
        Color StartFadeColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
        // Switches OptionalLog on.
        bool LogEnabled = false;
    };

    // One drawing group: its object's name and which behaviours it holds.
    struct HierarchyGroup {
        std::string Name;
        std::type_index Type;
        std::function<bool(const Behaviour&)> Holds;
    };
    template <class T> static HierarchyGroup Group(std::string name) {
        return {std::move(name), typeid(T),
                [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; }};
    }

    explicit UIManager(Settings settings);
    ~UIManager() override;

    // Executed by every click of every entity's buttons.
    Signal<> UiButtonClicked;

    // --- Windows
    // Hides the current window (with or without animation), drops the window-dependent panels the
    // new window does not keep, then opens the new window and its panels with animation.
    AsyncTask<> ShowWindow(UIWindow& window, bool withAnimation);
    template <class T> AsyncTask<> ShowWindow(bool withPreviousWindowCloseAnimation = true);
    // Shows the window behind the transition of that key (a plain ShowWindow when there is none).
    AsyncTask<> ShowWindowWithTransition(UIWindow& windowToOpen, std::string transitionKey,
                                         TaskFactory taskToAwait = {});
    template <class T>
    AsyncTask<> ShowWindowWithTransition(std::string transitionKey, TaskFactory taskToAwait = {});
    // Hides the window on top of the stack (warns for any other) and reopens the one below it.
    AsyncTask<> HideWindow(UIWindow& window, bool withAnimation);
    AsyncTask<> HideCurrentWindow(bool withAnimation);
    // Plays the transition over the current window without changing windows.
    AsyncTask<> ShowTransition(std::string transitionKey, TaskFactory taskToAwait = {});

    // --- Panels
    // Shows the panel above its group's other entities; a panel already shown stays as it is.
    AsyncTask<> ShowPanel(UIPanel& panel, bool withAnimation = true);
    // Shows the registered panel of that type, waiting for its registration when needed.
    AsyncTask<> ShowPanel(std::type_index panelType, bool withAnimation = true);
    template <class T> AsyncTask<> ShowPanel(bool withAnimation = true) {
        return ShowPanel(typeid(T), withAnimation);
    }
    // Hides a shown panel; a panel that is not shown is left alone, silently.
    AsyncTask<> HidePanel(UIPanel& panel, bool withAnimation = true);
    // These start their work and return at once (the panels have left ShowedPanels by then).
    template <class T> void HideAllPanelsOfType(const std::vector<UIPanel*>& exceptions = {});
    void HideAllPanels();
    void HideAllWindowDependentPanels();
    void HideAllUI();

    // --- Entities
    // Window or panel rules for the entity; anything else is an error and nothing happens.
    AsyncTask<> ShowUIEntityInternal(UIEntity& entity, bool withAnimation);
    AsyncTask<> HideUIEntityInternal(UIEntity& entity, bool withAnimation);
    // The registered entity of exactly that type (a base type finds nothing), or null.
    UIEntity* ResolveUIEntity(std::type_index type) const;
    template <class T> T* ResolveUIEntity() const { return static_cast<T*>(ResolveUIEntity(typeid(T))); }
    // Waits for the registration of that exact type for timeOut real seconds; null (logged) after.
    AsyncTask<UIEntity*> ResolveUIEntityAsync(std::type_index type, float timeOut = DEFAULT_TIMEOUT);
    template <class T> AsyncTask<T*> ResolveUIEntityAsync(float timeOut = DEFAULT_TIMEOUT);

    // --- Fade overlay
    // The overlay's colour (alpha 1); its visibility is only the overlay group's opacity.
    void SetFadeColor(const Color& newColor);
    // Covers the screen over `duration` scaled seconds; input is blocked from the start.
    AsyncTask<> Fade(float duration) { return FadeTo(1.0f, duration); }
    // Uncovers the screen; input passes again once the overlay is fully clear.
    AsyncTask<> FadeOut(float duration) { return FadeTo(0.0f, duration); }
    // Stops a fade in progress where it is and fades linearly to the target; completes after
    // `duration` scaled seconds and one more frame, even if a later fade took over.
    AsyncTask<> FadeTo(float targetAlpha, float duration);
    float FadeAlpha() const;
    bool FadeBlocksInput() const;
    // The back key: the newest shown panel that answers it closes (OnBackPressed); nothing more
    // happens, and nothing while the fade overlay blocks input. True when a panel answered.
    bool Back();

    // Interactivity of the whole UI (the manager's own canvas group).
    void SetAllUiInteractable(bool interactable);
    // Logs at information level only when LogEnabled.
    void OptionalLog(std::string_view message) const;

    const std::vector<UIPanel*>& ShowedPanels() const { return _showedPanels; }
    const ObservableValue<UIWindow*>& CurrentWindow() const { return _currentWindow; }
    const std::vector<UIWindow*>& WindowsStack() const { return _windowsStack; }
    Canvas* GetCanvas() const { return _canvas; }
    CanvasScaler* GetCanvasScaler() const { return _canvasScaler; }
    CanvasGroup* GetCanvasGroup() const { return _canvasGroup; }
    // The parent object of a drawing group by its name, or null.
    SceneObject* GroupObject(std::string_view name) const;
    // The transitions made from the config, by key.
    const std::map<std::string, UITransition*>& AvailableTransitions() const { return _availableTransitions; }

    // Asserts the manager's lists: each shown panel listed once, no shown panel or window on the
    // stack being destroyed (a window may be there twice, see HideWindow), each registered entity
    // under its exact type and in the one drawing group of its kind. Reads every entity it lists,
    // so in the sanitizer tree an entry left behind by a destroyed entity is reported. Its changes
    // run it with DeepAsserts.
    void CheckInvariants() const;

protected:
    // Groups 2 to 5 in drawing order; "Transitions" is always appended after them.
    virtual std::vector<HierarchyGroup> GetHierarchyStructure() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct GroupEntry {
        HierarchyGroup Group;
        SceneObject* Object;
    };

    void BuildHierarchy();
    SceneObject& CreateGroupObject(const std::string& name);
    AsyncTask<> CreateEntities();
    void CreateEntity(const UIEntityData& entry);
    void CreateTransition(const std::string& key, const ObjectTemplate& tmpl);
    // Instantiates under "DefaultParent", then moves the instance under its group.
    SceneObject& InstantiateInGroup(const ObjectTemplate& tmpl);
    // The first group whose kind holds the behaviour, or null (it stays in "DefaultParent").
    SceneObject* GroupFor(const Behaviour& behaviour) const;
    void MoveToGroup(SceneObject& instance, const Behaviour& behaviour);
    // A second entity of a registered type: logs the error, destroys the newcomer, true.
    bool RefuseSecondOfType(std::type_index type, UIEntity& entity);
    AsyncTask<> AddEntity(std::type_index type, UIEntity* entity);
    // CheckInvariants in the builds with DeepAsserts.
    void CheckDeep() const;
    AsyncTask<> OpenWindowBase(UIWindow& window);
    // Shown window-dependent panels whose type the window does not list, newest first.
    std::vector<UIPanel*> DroppedPanels(const UIWindow& window) const;
    void StartFadeRoutine(float target, float duration);
    void SetFadeInputBlocking(bool blocking);

    std::shared_ptr<UIConfig> _uiConfig;
    bool _startFaded;
    Color _startFadeColor;
    bool _logEnabled;
    std::map<std::string, UITransition*> _availableTransitions;
    std::map<std::type_index, UIEntity*> _registeredEntities;
    ObservableValue<UIEntity*> _newRegisteredEntity{nullptr};
    ObservableValue<std::pair<const std::type_info*, UIEntity*>> _newEntity{{nullptr, nullptr}};
    std::vector<GroupEntry> _showHierarchy;
    SceneObject* _defaultEntitiesParent = nullptr;
    std::vector<UIPanel*> _showedPanels;
    std::vector<UIWindow*> _windowsStack;
    ObservableValue<UIWindow*> _currentWindow{nullptr};
    Canvas* _canvas = nullptr;
    CanvasScaler* _canvasScaler = nullptr;
    CanvasGroup* _canvasGroup = nullptr;
    CanvasGroup* _fadeGroup = nullptr;
    Image* _fadeImage = nullptr;
    SubscriptionBag _fadeDisposable;
    SubscriptionBag _lifetimeDisposables;
    // The back key's subscription, while the manager is enabled.
    Subscription _backKey;
    bool _started = false;
};

template <class T> AsyncTask<T*> UIManager::ResolveUIEntityAsync(float timeOut) {
    UIEntity* entity = co_await ResolveUIEntityAsync(typeid(T), timeOut);
    co_return static_cast<T*>(entity);
}

template <class T> AsyncTask<> UIManager::ShowWindow(bool withPreviousWindowCloseAnimation) {
    auto* window = ResolveUIEntity<T>();
    if (!window) {
        window = co_await ResolveUIEntityAsync<T>(DEFAULT_TIMEOUT);
    }
    if (window) {
        co_await ShowWindow(*window, withPreviousWindowCloseAnimation);
    }
}

template <class T>
AsyncTask<> UIManager::ShowWindowWithTransition(std::string transitionKey, TaskFactory taskToAwait) {
    T* window = co_await ResolveUIEntityAsync<T>(DEFAULT_TIMEOUT);
    if (window) {
        AsyncTask<> run = ShowWindowWithTransition(*window, std::move(transitionKey), std::move(taskToAwait));
        co_await run;
    }
}

template <class T> void UIManager::HideAllPanelsOfType(const std::vector<UIPanel*>& exceptions) {
    std::vector<UIPanel*> shown = _showedPanels;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        UIPanel* panel = *it;
        if (std::find(exceptions.begin(), exceptions.end(), panel) != exceptions.end()) {
            continue;
        }
        if (dynamic_cast<T*>(panel)) {
            panel->Hide(true).Forget();
        }
    }
}

} // namespace wf
