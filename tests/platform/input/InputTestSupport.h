// A headless scene for pointer tests: an event system, a map camera with a physics raycaster,
// an input catcher, a UI canvas, and helpers to place cities and UI images, to listen to events
// through EventTriggers and to push real platform events.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/input/EventSystem.h"
#include "platform/input/EventTrigger.h"
#include "platform/input/InputCatcher.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/loop/Engine.h"
#include "platform/physics2d/components/CircleCollider2D.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/HeadlessEngine.h"
#include "support/PointerEvents.h"

#include <memory>
#include <string>
#include <vector>

namespace wf::test {

// Gives the short word that Listen puts after the colon in a log entry, so tests compare against
// these exact strings. A value outside the nine cases falls through to "?".
inline const char* EventName(PointerEventType type) {
    switch (type) {
    case PointerEventType::PointerEnter:
        return "enter";
    case PointerEventType::PointerExit:
        return "exit";
    case PointerEventType::PointerDown:
        return "down";
    case PointerEventType::PointerUp:
        return "up";
    case PointerEventType::PointerClick:
        return "click";
    case PointerEventType::BeginDrag:
        return "begin";
    case PointerEventType::Drag:
        return "drag";
    case PointerEventType::EndDrag:
        return "end";
    case PointerEventType::Scroll:
        return "scroll";
    }
    return "?";
}

// Default list for Listen. A type added here also needs a case in EventName, or it is logged as
// "?".
inline const std::vector<PointerEventType> AllEvents{
    PointerEventType::PointerEnter, PointerEventType::PointerExit,  PointerEventType::PointerDown,
    PointerEventType::PointerUp,    PointerEventType::PointerClick, PointerEventType::BeginDrag,
    PointerEventType::Drag,         PointerEventType::EndDrag,      PointerEventType::Scroll};

// Builds the scene once in its constructor. Tests then add objects, call Listen, send pointer
// events and compare log. Listeners store the address of this struct, so it must stay where it is
// once Listen has been called.
struct PointerScene {
    PointerScene() {
        // Must come first: it creates the engine and sets headless, which Send dereferences and
        // nothing else here assigns.
        engine = MakeHeadlessEngine(headless);
        Scene& scene = engine->Scenes().ActiveScene();
        events = &scene.CreateObject("events").AddBehaviour<EventSystem>();
        cameraObject = &scene.CreateObject("camera");
        cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
        camera = &cameraObject->AddBehaviour<CameraBehaviour>();
        // The size is half the view height, so 10 world units span 1920 pixels, and a city of
        // radius 0.5 has a radius of 96 pixels on screen.
        camera->Camera().SetOrthographicSize(5.0f); // 192 pixels a world unit on 1080 x 1920
        raycaster = &cameraObject->AddBehaviour<PhysicsRaycaster>();
        catcher = &scene.CreateObject("catcher");
        catcher->AddBehaviour<InputCatcher>();
        canvas = &scene.CreateObject("canvas");
        // Called for its effect, to give the canvas a RectTransform before the UI behaviours are
        // added; the result is not needed.
        RectTransform::Of(*canvas);
        canvas->AddBehaviour<Canvas>();
        canvas->AddBehaviour<CanvasScaler>();
        canvas->AddBehaviour<GraphicRaycaster>();
        engine->RunFrame();
    }

    // A city: a circle collider of radius 0.5 on layer 3 at a world point.
    SceneObject& AddCity(const std::string& name, glm::vec2 world, SceneObject* parent = nullptr) {
        SceneObject& o =
            parent ? parent->CreateChild(name) : engine->Scenes().ActiveScene().CreateObject(name);
        o.SetLayer(3);
        // Sets the world position after any parent is attached, so a city under a moved parent
        // still ends up at the given point.
        o.GetTransform().SetPosition({world, 0.0f});
        o.AddBehaviour<CircleCollider2D>();
        return o;
    }
    // A 100 x 100 UI image centred on a screen point.
    SceneObject& AddPanel(const std::string& name, glm::vec2 screen) {
        SceneObject& o = canvas->CreateChild(name);
        RectTransform::Of(o).Place({0, 0}, {100, 100}, screen);
        auto& rt = *o.GetBehaviour<RectTransform>();
        rt.SetPivot({0.5f, 0.5f});
        o.AddBehaviour<Image>();
        return o;
    }
    // Logs "name:event" for each listed event reaching the object.
    void Listen(SceneObject& o, const std::vector<PointerEventType>& types = AllEvents) {
        // Reuses the trigger from an earlier call, so a second Listen adds to the first. An event
        // type listed twice is then logged twice.
        EventTrigger* trigger = o.GetBehaviour<EventTrigger>();
        if (!trigger) {
            trigger = &o.AddBehaviour<EventTrigger>();
        }
        for (PointerEventType type : types) {
            // The object is captured by reference and read when the event fires, while type is
            // copied because the loop variable is gone by then.
            trigger->Triggers.push_back({type, [this, &o, type](const PointerEventData& d) {
                                             log.push_back(o.Name() + ":" + EventName(type));
                                             last = d;
                                         }});
        }
    }

    glm::vec2 ScreenOf(glm::vec2 world) const {
        glm::vec3 s = camera->Camera().WorldToScreenPoint({world, 0.0f});
        return {s.x, s.y};
    }

    // Pushes one platform event and runs the frame that handles it.
    void Send(PlatformEventType type, int id, glm::vec2 screen, float wheel = 0.0f) {
        // The event is only queued here; the frame on the next line delivers it, so log is up to
        // date when Send returns.
        PushPointer(*headless, type, id, screen, wheel);
        engine->RunFrame();
    }
    void Down(glm::vec2 s, int id = 0) { Send(PlatformEventType::PointerDown, id, s); }
    void Move(glm::vec2 s, int id = 0) { Send(PlatformEventType::PointerMove, id, s); }
    void Up(glm::vec2 s, int id = 0) { Send(PlatformEventType::PointerUp, id, s); }
    void Cancel(glm::vec2 s, int id = 0) { Send(PlatformEventType::PointerCancel, id, s); }
    // Press and release are handled in two separate frames, at the same point and with the same
    // pointer id.
    void Tap(glm::vec2 s, int id = 0) {
        Down(s, id);
        Up(s, id);
    }

    HeadlessBackend* headless = nullptr;
    // Sole owner of the engine and, through it, of the scene; the raw pointers around it are valid
    // only while it lives.
    std::unique_ptr<Engine> engine;
    EventSystem* events = nullptr;
    SceneObject* cameraObject = nullptr;
    CameraBehaviour* camera = nullptr;
    PhysicsRaycaster* raycaster = nullptr;
    SceneObject* catcher = nullptr;
    SceneObject* canvas = nullptr;
    // Entries in order of arrival. No helper clears it, so a test that checks one step at a time
    // must do so itself.
    std::vector<std::string> log;
    PointerEventData last;
};

using Log = std::vector<std::string>;

} // namespace wf::test
