/*
 * Turns the templates of a UIConfig into live UI entities and then runs all showing, hiding,
 * window changes and fades on them. Creation is a pipeline: OnCreated builds the drawing groups
 * and starts CreateEntities, each new instance is published through _newEntity, AddEntity awaits
 * its creation step and registers it, and _newRegisteredEntity wakes the callers waiting in
 * ResolveUIEntityAsync. Panels enter and leave _showedPanels, and windows _windowsStack, before
 * their own animation is awaited, so code that does not await still sees the new state. Coroutines
 * that touch the manager after waiting on an entity hold a WeakRef to it, because it may be
 * destroyed meanwhile.
 */
#include "framework/ui/UIManager.h"

#include "platform/async/Awaiters.h"
#include "platform/async/FrameRoutine.h"
#include "platform/core/Assert.h"
#include "platform/core/TypeName.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/reactive/Observable.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <fmt/format.h>

namespace wf {

namespace {

// The platform's render layer of UI objects.
constexpr int UiLayer = 5;

std::string NameOf(std::type_index type) {
    return ShortTypeNameFromMangled(type.name());
}

bool Contains(const std::vector<UIPanel*>& list, const UIPanel* panel) {
    return std::find(list.begin(), list.end(), panel) != list.end();
}

// Moves the opacity by elapsed time and not by frame count, starting from the value it finds, so a
// fade that replaces another continues without a jump. From 0.5 to 0 over 2 seconds, 1 second in
// gives t = 0.5 and an opacity of 0.25. The duration must be above zero, since it is a divisor;
// FadeTo handles the rest itself.
FrameRoutine FadeRoutine(CanvasGroup* group, Image* image, float target, float duration) {
    const float from = group->Alpha;
    const double start = Time::TimeSinceStart();
    co_yield RoutineWait::NextFrame();
    for (;;) {
        double t = (Time::TimeSinceStart() - start) / double(duration);
        // The clamp keeps a late frame from overshooting: t = 1.05 writes the same opacity as t =
        // 1, so the last step lands on the target.
        group->Alpha = from + (target - from) * float(std::clamp(t, 0.0, 1.0));
        if (t > 1.0) {
            break;
        }
        co_yield RoutineWait::NextFrame();
    }
    // Only a fade that reached full clearness lets input through again.
    if (target == 0.0f) {
        image->RaycastTarget = false;
    }
}

} // namespace

UIManager::UIManager(Settings settings)
    : _uiConfig(std::move(settings.Config)), _startFaded(settings.StartFaded),
      _startFadeColor(settings.StartFadeColor), _logEnabled(settings.LogEnabled) {}

UIManager::~UIManager() = default;

// The order counts twice: it is the order in which the group objects are created, and the order in
// which GroupFor tries them.
std::vector<UIManager::HierarchyGroup> UIManager::GetHierarchyStructure() const {
    return {Group<UIWindow>("Windows"), Group<UIWindowDependentPanel>("WindowDependentPanels"),
            Group<UISelfDependentPanel>("SelfDependentPanels"), Group<UIPopUpPanel>("PopUpPanels")};
}

void UIManager::OnCreated() {
    // Returning before _started is set makes OnEnabled and OnDisabled do nothing for a manager
    // without a config, so it never enters the ManagersContainer.
    if (!_uiConfig) {
        LogError("UIConfig should be stated!");
        LogError("Self destructed.");
        Destroy();
        return;
    }
    SceneObject& self = Object();
    _canvas = self.GetBehaviour<Canvas>();
    _canvasScaler = self.GetBehaviour<CanvasScaler>();
    _canvasGroup = self.GetBehaviour<CanvasGroup>();
    _newEntity
        .Subscribe([this](const std::pair<const std::type_info*, UIEntity*>& e) {
            // The observable starts with a null pair, which must not reach AddEntity because that
            // dereferences the entity.
            if (e.first && e.second) {
                // Not awaited, so the creation steps of several entities can overlap and a slow
                // one does not hold up the others.
                AddEntity(*e.first, e.second).Forget();
            }
        })
        .AddTo(_lifetimeDisposables);
    // Has to come before the fade and the entities: FadeTo returns early without an overlay group,
    // and InstantiateInGroup dereferences _defaultEntitiesParent.
    BuildHierarchy();
    _windowsStack.clear();
    _started = true;
    // A duration of zero sets opacity and input blocking directly, with no routine, so the
    // starting state does not depend on a later frame.
    if (_startFaded) {
        Fade(0.0f).Forget();
    } else {
        FadeOut(0.0f).Forget();
    }
    // Bad entries are reported and dropped before anything is built from them.
    _uiConfig->Validate(self.GetScene());
    CreateEntities().Forget();
}

void UIManager::OnEnabled() {
    if (!_started || IsDestroyed()) {
        return;
    }
    if (!ManagersContainer::IsShuttingDown()) {
        if (auto* c = ManagersContainer::Instance()) {
            c->RegisterManager<UIManager>(this);
        }
    }
    // Subscribed anew on each enable and disposed in OnDisabled, so a disabled manager does not
    // answer the key. The handler captures this and must not outlive the manager.
    _backKey = Engine::Current().PlatformEvents().Subscribe([this](const PlatformEvent& e) {
        if (e.Type == PlatformEventType::Key && e.Key == KeyCode::Escape) {
            Back();
        }
    });
}

bool UIManager::Back() {
    if (FadeBlocksInput()) {
        return false;
    }
    // A copy: closing changes the list.
    const std::vector<UIPanel*> shown = _showedPanels;
    // With A, B and C shown in that order, C is asked first; if it declines, B is asked, and the
    // first to answer ends the search.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if ((*it)->OnBackPressed()) {
            OptionalLog(fmt::format("Back: {} answered", (*it)->Object().Name()));
            return true;
        }
    }
    return false;
}

void UIManager::OnDisabled() {
    if (!_started) {
        return;
    }
    if (!ManagersContainer::IsShuttingDown()) {
        if (auto* c = ManagersContainer::Instance()) {
            // Another manager may hold the registration by now; only the registered one may remove
            // it.
            if (c->Resolve<UIManager>() == this) {
                c->UnregisterManager<UIManager>(this);
            }
        }
    }
    _lifetimeDisposables.Clear();
    _backKey.Dispose();
}

// --- Building

SceneObject& UIManager::CreateGroupObject(const std::string& name) {
    SceneObject& group = Object().CreateChild(name);
    group.SetLayer(UiLayer);
    RectTransform& rect = RectTransform::Of(group);
    // The group fills its parent and is centred with neutral position and scale, so it adds no
    // offset or scaling of its own to the entities placed under it.
    rect.Stretch();
    rect.SetPivot({0.5f, 0.5f});
    group.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    group.GetTransform().SetLocalScale(glm::vec3(1.0f));
    return group;
}

void UIManager::BuildHierarchy() {
    _defaultEntitiesParent = &CreateGroupObject("DefaultParent");
    // This is a virtual call, so the building happens in OnCreated; from the constructor a derived
    // class's override would not be reached.
    std::vector<HierarchyGroup> groups = GetHierarchyStructure();
    groups.push_back(Group<UITransition>("Transitions"));
    for (HierarchyGroup& g : groups) {
        // The object takes its name from the group, so it is created before the group is moved
        // into the list.
        SceneObject& object = CreateGroupObject(g.Name);
        _showHierarchy.push_back({std::move(g), &object});
    }
    // Created last, so the overlay lies above every other group.
    SceneObject& fade = CreateGroupObject("FadeImage");
    _fadeGroup = &fade.AddBehaviour<CanvasGroup>();
    _fadeImage = &fade.AddBehaviour<Image>();
    _fadeImage->RaycastTarget = false;
    // SetFadeColor does nothing while _fadeImage is null, so it follows the creation of the image.
    SetFadeColor(_startFadeColor);
}

// Looks through the default parent, the listed groups and the overlay in turn; the first match
// wins if two share a name. Before BuildHierarchy it finds nothing.
SceneObject* UIManager::GroupObject(std::string_view name) const {
    if (_defaultEntitiesParent && _defaultEntitiesParent->Name() == name) {
        return _defaultEntitiesParent;
    }
    for (const GroupEntry& g : _showHierarchy) {
        if (g.Object->Name() == name) {
            return g.Object;
        }
    }
    if (_fadeGroup && _fadeGroup->Object().Name() == name) {
        return &_fadeGroup->Object();
    }
    return nullptr;
}

// Transitions come first, then all start-up entities within one frame, then the others. With two
// start-up entries and three others, the first frame makes two entities and each of the next three
// frames makes one.
AsyncTask<> UIManager::CreateEntities() {
    std::vector<UIEntityData> entries;
    // The copy leaves out entries without a template and keeps the loops below independent of the
    // config, whose list could change while this coroutine waits between frames.
    for (const UIEntityData& e : _uiConfig->UIEntities) {
        if (e.Template) {
            entries.push_back(e);
        }
    }
    for (const auto& [key, tmpl] : _uiConfig->Transitions) {
        if (tmpl) {
            CreateTransition(key, *tmpl);
        }
    }
    bool anyAtStartUp = false;
    for (const UIEntityData& e : entries) {
        if (e.LoadAtStartUp) {
            CreateEntity(e);
            anyAtStartUp = true;
        }
    }
    // Without start-up entities there is no work to spread out, so the first of the others is
    // created without waiting.
    if (anyAtStartUp) {
        co_await NextFrame(LifetimeToken());
    }
    // The rest one per frame, so a large UI does not stall a single frame.
    for (const UIEntityData& e : entries) {
        if (!e.LoadAtStartUp) {
            CreateEntity(e);
            co_await NextFrame(LifetimeToken());
        }
    }
}

SceneObject& UIManager::InstantiateInGroup(const ObjectTemplate& tmpl) {
    SceneObject& instance = TemplateRegistry::Instantiate(tmpl, &_defaultEntitiesParent->GetTransform());
    // Position and rotation saved in the template are discarded here; its scale is kept. The
    // quaternion takes w first, so these values mean no rotation.
    instance.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    instance.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    OptionalLog(fmt::format("{0} => instantiated at {1} -> frame = {2}", tmpl.Name,
                            Time::RealtimeSinceStartup(), Time::FrameCount()));
    return instance;
}

// Holds tests with dynamic_cast, so a class derived from UIWindow still lands in "Windows", unlike
// the registry, which goes by exact type.
SceneObject* UIManager::GroupFor(const Behaviour& behaviour) const {
    for (const GroupEntry& g : _showHierarchy) {
        if (g.Group.Holds(behaviour)) {
            return g.Object;
        }
    }
    return nullptr;
}

void UIManager::MoveToGroup(SceneObject& instance, const Behaviour& behaviour) {
    if (SceneObject* group = GroupFor(behaviour)) {
        instance.GetTransform().SetParent(&group->GetTransform(), false);
    }
}

void UIManager::CreateEntity(const UIEntityData& entry) {
    SceneObject& instance = InstantiateInGroup(*entry.Template);
    UIEntity* entity = instance.GetBehaviour<UIEntity>();
    if (!entity) {
        // Validation clears such entries; a template changed since is caught here.
        wf::Log::Error("[UIConfig]: " + entry.Template->Name + " should contain attached UIWindow script.");
        SceneObject::Destroy(instance);
        return;
    }
    MoveToGroup(instance, *entity);
    // Hidden, with its canvas and raycaster off, before it is published, so an entity waiting for
    // its creation step is neither drawn nor clickable.
    entity->SetVisible(false);
    if (Canvas* canvas = instance.GetBehaviour<Canvas>()) {
        canvas->SetEnabled(false);
    }
    if (GraphicRaycaster* raycaster = instance.GetBehaviour<GraphicRaycaster>()) {
        raycaster->SetEnabled(false);
    }
    // typeid on the dereferenced pointer yields the most derived type, which becomes the registry
    // key. Type information lives as long as the program, so its address can be kept in the
    // observable.
    _newEntity.SetValue({&typeid(*entity), entity});
}

void UIManager::CreateTransition(const std::string& key, const ObjectTemplate& tmpl) {
    SceneObject& instance = InstantiateInGroup(tmpl);
    UITransition* transition = instance.GetBehaviour<UITransition>();
    if (!transition) {
        wf::Log::Error("[UIConfig]: " + tmpl.Name + " should contain attached UITransition script.");
        SceneObject::Destroy(instance);
        return;
    }
    MoveToGroup(instance, *transition);
    if (Canvas* canvas = instance.GetBehaviour<Canvas>()) {
        canvas->SetEnabled(false);
    }
    if (GraphicRaycaster* raycaster = instance.GetBehaviour<GraphicRaycaster>()) {
        raycaster->SetEnabled(false);
    }
    // Transitions have no registration step and can be used as soon as they are in the map, so the
    // manager is set before that.
    transition->_uiManager = this;
    _availableTransitions[key] = transition;
}

// Looks only at finished registrations, so two entities of one type still in their creation step
// both pass. After a true result the caller must stop using the entity.
bool UIManager::RefuseSecondOfType(std::type_index type, UIEntity& entity) {
    if (!_registeredEntities.count(type)) {
        return false;
    }
    LogError(fmt::format(
        "Couldn't register ui entity {0} -> Another instance of this entity is already registered.",
        NameOf(type)));
    SceneObject::Destroy(entity.Object());
    return true;
}

AsyncTask<> UIManager::AddEntity(std::type_index type, UIEntity* entity) {
    WF_ASSERT(std::type_index(typeid(*entity)) == type, "an entity registers under its exact type");
    if (RefuseSecondOfType(type, *entity)) {
        co_return;
    }
    // Either the manager or the entity can be destroyed during the creation step, so neither may
    // be touched afterwards without asking its weak reference.
    WeakRef<UIManager> self(this, Life());
    WeakRef<UIEntity> weakEntity(entity);
    try {
        co_await entity->OnCreationInternal();
    } catch (const OperationCanceledError&) {
        // Cancellation is expected when one of the two has gone. With both still alive it has
        // another cause and is passed on.
        if (!weakEntity || !self) {
            co_return; // gone before it was ready: nothing to register
        }
        throw;
    }
    if (!self || !weakEntity) {
        co_return;
    }
    // Entities created in the same frame await their creation step side by side: the first of a
    // type to finish it registers, and a second is refused here as it would have been before.
    if (RefuseSecondOfType(type, *entity)) {
        co_return;
    }
    // Stored before the announcement below, so a listener that looks the type up in response
    // already finds it.
    _registeredEntities[type] = entity;
    CheckDeep();
    _newRegisteredEntity.SetValue(entity);
    OptionalLog(fmt::format("{0} => registered at {1} -> frame = {2}", entity->Object().Name(),
                            Time::RealtimeSinceStartup(), Time::FrameCount()));
}

// --- Resolving

UIEntity* UIManager::ResolveUIEntity(std::type_index type) const {
    auto it = _registeredEntities.find(type);
    return it == _registeredEntities.end() ? nullptr : it->second;
}

AsyncTask<UIEntity*> UIManager::ResolveUIEntityAsync(std::type_index type, float timeOut) {
    // An entity registered earlier may never be announced again, so the registry is asked before
    // any waiting starts.
    if (UIEntity* e = ResolveUIEntity(type)) {
        co_return e;
    }
    // The subscription and the wait condition each hold a copy of this pointer, so both see the
    // same result slot.
    auto found = std::make_shared<UIEntity*>(nullptr);
    Subscription sub = _newRegisteredEntity.Subscribe([found, type](UIEntity* const& e) {
        // The announced value starts as null, hence the null check before typeid. Once the slot is
        // filled, later announcements are ignored.
        if (!*found && e && std::type_index(typeid(*e)) == type) {
            *found = e;
        }
    });
    // A matching entity delivered during the subscription itself makes the wait unnecessary.
    if (!*found) {
        // Measured on the real-time clock, so time scaling does not stretch it: a call at 100 with
        // a timeOut of 30 gives up at the first check at or after 130.
        double deadline = Time::RealtimeSinceStartup() + double(timeOut);
        std::function<bool()> arrivedOrLate = [found, deadline] {
            return *found || Time::RealtimeSinceStartup() >= deadline;
        };
        // The manager's token: a manager gone meanwhile ends the wait instead of resuming into it.
        co_await WaitUntil(arrivedOrLate, LifetimeToken());
    }
    sub.Dispose();
    // Goes by the slot and not by the clock, so an entity that arrives just as the deadline passes
    // is still returned.
    if (!*found) {
        LogError(fmt::format("Awaiting for UI Entity ({0}) registration timed out!", NameOf(type)));
    }
    co_return *found;
}

// --- Dispatch

AsyncTask<> UIManager::ShowUIEntityInternal(UIEntity& entity, bool withAnimation) {
    // The window test comes first because windows go through the stack, while panels only enter
    // the shown list.
    if (auto* window = dynamic_cast<UIWindow*>(&entity)) {
        co_await ShowWindow(*window, withAnimation);
    } else if (auto* panel = dynamic_cast<UIPanel*>(&entity)) {
        co_await ShowPanel(*panel, withAnimation);
    } else {
        LogError(fmt::format("[{0}] {1} is neither UIWindow nor UIPanel!", entity.Object().Name(),
                             ShortTypeName(typeid(entity))));
    }
}

AsyncTask<> UIManager::HideUIEntityInternal(UIEntity& entity, bool withAnimation) {
    // The two branches treat an entity that is not open differently: HideWindow warns about it,
    // HidePanel ignores it.
    if (auto* window = dynamic_cast<UIWindow*>(&entity)) {
        co_await HideWindow(*window, withAnimation);
    } else if (auto* panel = dynamic_cast<UIPanel*>(&entity)) {
        co_await HidePanel(*panel, withAnimation);
    } else {
        LogError(fmt::format("[{0}] {1} is neither UIWindow nor UIPanel!", entity.Object().Name(),
                             ShortTypeName(typeid(entity))));
    }
}

// --- Panels

AsyncTask<> UIManager::ShowPanel(UIPanel& panel, bool withAnimation) {
    if (Contains(_showedPanels, &panel)) {
        co_return;
    }
    // Listed before the animation is awaited, so a second call during that animation returns at
    // once instead of playing it again.
    _showedPanels.push_back(&panel);
    panel.Object().GetTransform().SetAsLastSibling();
    CheckDeep();
    co_await panel.ShowInternal(withAnimation);
}

AsyncTask<> UIManager::ShowPanel(std::type_index panelType, bool withAnimation) {
    UIEntity* entity = ResolveUIEntity(panelType);
    if (!entity) {
        entity = co_await ResolveUIEntityAsync(panelType, DEFAULT_TIMEOUT);
    }
    // dynamic_cast of a null pointer gives null, so a timed-out wait and a type that is no panel
    // both end here without showing anything.
    if (auto* panel = dynamic_cast<UIPanel*>(entity)) {
        co_await ShowPanel(*panel, withAnimation);
    }
}

AsyncTask<> UIManager::HidePanel(UIPanel& panel, bool withAnimation) {
    auto it = std::find(_showedPanels.begin(), _showedPanels.end(), &panel);
    if (it == _showedPanels.end()) {
        co_return;
    }
    // Removed before the animation is awaited, so a repeated hide finds nothing to do and the
    // panel can be shown again meanwhile.
    _showedPanels.erase(it);
    WF_ASSERT(!Contains(_showedPanels, &panel), "a panel is listed as shown once");
    CheckDeep();
    co_await panel.HideInternal(withAnimation);
}

void UIManager::HideAllPanels() {
    // HidePanel erases from _showedPanels, which would invalidate iterators into it, so the loop
    // walks a copy, newest first.
    std::vector<UIPanel*> shown = _showedPanels;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        HidePanel(**it, false).Forget();
    }
}

void UIManager::HideAllWindowDependentPanels() {
    std::vector<UIPanel*> shown = _showedPanels;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (IsWindowDependent(*it)) {
            HidePanel(**it, false).Forget();
        }
    }
}

void UIManager::HideAllUI() {
    HideCurrentWindow(false).Forget();
    HideAllPanels();
}

// --- Windows

std::vector<UIPanel*> UIManager::DroppedPanels(const UIWindow& window) const {
    const auto& keep = window.AccompanyingPanels();
    std::vector<UIPanel*> out;
    for (auto it = _showedPanels.rbegin(); it != _showedPanels.rend(); ++it) {
        UIPanel* panel = *it;
        // Compares exact types, so a panel derived from a listed type is not kept. If A, B and C
        // are shown, A and C depend on the window and the window lists only A, the result is C
        // alone.
        if (IsWindowDependent(panel) &&
            std::find(keep.begin(), keep.end(), std::type_index(typeid(*panel))) == keep.end()) {
            out.push_back(panel);
        }
    }
    return out;
}

AsyncTask<> UIManager::ShowWindow(UIWindow& window, bool withAnimation) {
    WeakRef<UIManager> self(this, Life());
    if (UIWindow* current = _currentWindow.Value()) {
        // Awaited, so the old window has finished hiding before the new one opens. The stack is
        // untouched here: the old window stays on it, to be reopened later.
        co_await current->HideInternal(withAnimation);
        if (!self) {
            co_return;
        }
    }
    // Worked out after the wait, so panels shown during the closing animation are counted too. The
    // result is a separate list, which lets HidePanel change _showedPanels inside the loop.
    for (UIPanel* panel : DroppedPanels(window)) {
        HidePanel(*panel, withAnimation).Forget();
    }
    co_await OpenWindowBase(window);
}

AsyncTask<> UIManager::OpenWindowBase(UIWindow& window) {
    for (std::type_index type : window.AccompanyingPanels()) {
        // Not awaited: a panel that is not registered yet may take up to DEFAULT_TIMEOUT, and the
        // window should not wait for it.
        ShowPanel(type, true).Forget();
    }
    // Opening B over A gives [A, B]. Hiding B pops it to [A], and reopening A through ShowWindow
    // pushes it again, giving [A, A].
    _windowsStack.push_back(&window);
    _currentWindow.SetValue(&window);
    CheckDeep();
    co_await window.ShowInternal(true);
}

AsyncTask<> UIManager::HideWindow(UIWindow& window, bool withAnimation) {
    // The empty test must come first, since back() on an empty vector is undefined.
    if (_windowsStack.empty() || _windowsStack.back() != &window) {
        LogWarning(fmt::format("Couldn't hide {0} window. It is not opened.", ShortTypeName(typeid(window))));
        co_return;
    }
    WeakRef<UIManager> self(this, Life());
    _windowsStack.pop_back();
    CheckDeep();
    co_await window.HideInternal(withAnimation);
    if (!self) {
        co_return;
    }
    if (!_windowsStack.empty()) {
        // The closed window is still current here, so its hide hooks run once more first.
        ShowWindow(*_windowsStack.back(), withAnimation).Forget();
    } else {
        // Subscribers learn that no window is current before the panels that depended on one start
        // to hide.
        _currentWindow.SetValue(nullptr);
        HideAllWindowDependentPanels();
    }
}

AsyncTask<> UIManager::HideCurrentWindow(bool withAnimation) {
    if (_windowsStack.empty()) {
        LogWarning("Nothing to hide. There is no open window.");
        co_return;
    }
    co_await HideWindow(*_windowsStack.back(), withAnimation);
}

AsyncTask<> UIManager::ShowWindowWithTransition(UIWindow& windowToOpen, std::string transitionKey,
                                                TaskFactory taskToAwait) {
    auto found = _availableTransitions.find(transitionKey);
    if (found == _availableTransitions.end()) {
        LogError("Transition with key=\"" + transitionKey + "\" not found in UIConfig!");
        co_await ShowWindow(windowToOpen, true);
        co_return;
    }
    UITransition& transition = *found->second;
    UIWindow* current = _currentWindow.Value();
    // Fixed before the transition plays, so panels shown while it runs are not dropped. Any that
    // are hidden by then are ignored by HidePanel.
    std::vector<UIPanel*> dropped = DroppedPanels(windowToOpen);
    WeakRef<UIManager> self(this, Life());
    // The transition object is reused for later plays, so these handlers must go once this play
    // ends, even if a signal never fired; First limits each to one reaction.
    SubscriptionBag signals;
    ToObservable(transition.CloseCurrentWindow)
        .First()
        .Subscribe([self, current, dropped](const Unit&) {
            if (current) {
                // Hidden without animation, because the transition decides the moment of the
                // change through its signal.
                current->HideInternal(false).Forget();
            }
            if (UIManager* m = self.Get()) {
                for (UIPanel* panel : dropped) {
                    m->HidePanel(*panel, false).Forget();
                }
            }
        })
        .AddTo(signals);
    UIWindow* next = &windowToOpen;
    ToObservable(transition.OpenNextWindow)
        .First()
        .Subscribe([self, next](const Unit&) {
            if (UIManager* m = self.Get()) {
                m->OpenWindowBase(*next).Forget();
            }
        })
        .AddTo(signals);
    // Started only after both subscriptions exist, so a signal raised at the very start of the
    // play is not missed.
    AsyncTask<> play = transition.PlayTransition(current, &windowToOpen, std::move(taskToAwait));
    co_await play;
    signals.Clear();
}

AsyncTask<> UIManager::ShowTransition(std::string transitionKey, TaskFactory taskToAwait) {
    auto found = _availableTransitions.find(transitionKey);
    // Unlike ShowWindowWithTransition there is no fallback: with an unknown key the given task is
    // not run either.
    if (found == _availableTransitions.end()) {
        LogError("Transition with key=\"" + transitionKey + "\" not found in UIConfig!");
        co_return;
    }
    UIWindow* current = _currentWindow.Value();
    // The same window stands on both sides, and nothing here subscribes to the two window signals,
    // so the stack and the panels stay as they are. It is null when no window is open.
    AsyncTask<> play = found->second->PlayTransition(current, current, std::move(taskToAwait));
    co_await play;
}

// --- Fade overlay

void UIManager::SetFadeColor(const Color& newColor) {
    if (_fadeImage) {
        _fadeImage->Color = Color(newColor.r, newColor.g, newColor.b, 1.0f);
    }
}

void UIManager::SetFadeInputBlocking(bool blocking) {
    if (_fadeImage) {
        _fadeImage->RaycastTarget = blocking;
    }
}

float UIManager::FadeAlpha() const {
    return _fadeGroup ? _fadeGroup->Alpha : 0.0f;
}
bool UIManager::FadeBlocksInput() const {
    return _fadeImage && _fadeImage->RaycastTarget;
}

void UIManager::StartFadeRoutine(float target, float duration) {
    // Kept in _fadeDisposable so that the next FadeTo can stop it; clearing the bag first is what
    // keeps two routines from writing the same opacity.
    StartRoutine(FadeRoutine(_fadeGroup, _fadeImage, target, duration)).AddTo(_fadeDisposable);
}

AsyncTask<> UIManager::FadeTo(float targetAlpha, float duration) {
    if (!_fadeGroup) {
        co_return;
    }
    _fadeDisposable.Clear();
    // Holds for partial targets too: a fade to 0.5 blocks input and leaves it blocked. A fade to 0
    // changes nothing here and releases input only at its end.
    if (targetAlpha > 0.0f) {
        SetFadeInputBlocking(true);
    }
    // Also keeps a zero duration away from the division in FadeRoutine.
    if (duration <= 0.0f) {
        _fadeGroup->Alpha = targetAlpha;
        if (targetAlpha == 0.0f) {
            SetFadeInputBlocking(false);
        }
        co_return;
    }
    StartFadeRoutine(targetAlpha, duration);
    // The caller's wait is its own second, whichever fade owns the overlay by then.
    co_await Delay(duration, TimeScaleType::NORMAL);
    // The routine stops only once t has passed 1, which can fall a frame after the delay ends.
    co_await NextFrame();
}

// --- Invariants

void UIManager::CheckInvariants() const {
    // An entity destroyed while listed would be left dangling here: its memory goes at the end of
    // the frame. Being destroyed shows until then; after it, reading the entry is what the
    // sanitizer reports.
    for (auto it = _showedPanels.begin(); it != _showedPanels.end(); ++it) {
        WF_ASSERT(*it && !(*it)->Object().IsDestroyQueued(), "a shown panel is not being destroyed");
        // Searches only behind the current element, which is enough to compare each pair once.
        WF_ASSERT(std::find(it + 1, _showedPanels.end(), *it) == _showedPanels.end(),
                  "a panel is listed as shown once (showing it again keeps its place)");
    }
    // The stack may hold a window twice: hiding the top reopens, and so pushes again, the one below.
    for (const UIWindow* window : _windowsStack) {
        WF_ASSERT(window && !window->Object().IsDestroyQueued(),
                  "the window stack holds no window that is being destroyed");
    }
    for (const auto& [type, entity] : _registeredEntities) {
        WF_ASSERT(entity && std::type_index(typeid(*entity)) == type,
                  "an entity is registered under its exact type, one per type");
        const SceneObject* group = GroupFor(*entity);
        const Transform* parent = entity->Object().GetTransform().Parent();
        // Compares with the same GroupFor result that placed the entity, so moving a registered
        // entity to another parent trips this check.
        WF_ASSERT(parent == &(group ? group : _defaultEntitiesParent)->GetTransform(),
                  "a registered entity sits in the one drawing group of its kind (DefaultParent when none)");
    }
}

// Called after the lists change and before the next wait, so a broken rule shows up at the change
// that caused it. With DeepAsserts off the call is dropped at compile time.
void UIManager::CheckDeep() const {
    if constexpr (DeepAsserts) {
        CheckInvariants();
    }
}

// --- Misc

void UIManager::SetAllUiInteractable(bool interactable) {
    if (_canvasGroup) {
        _canvasGroup->Interactable = interactable;
    }
}

void UIManager::OptionalLog(std::string_view message) const {
    // Callers format the message beforehand, so the switch saves the output but not the
    // formatting.
    if (_logEnabled) {
        Log(message);
    }
}

} // namespace wf
