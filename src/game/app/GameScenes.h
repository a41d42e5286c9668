// The game's scenes: the loader scene shown first and the main scene it loads, built from the
// content the folder held. Content is checked when this is made; a fault in it (a config record
// of the wrong shape, a broken map) stops start-up with a message naming the file and the place.
#pragma once

#include "game/app/GameContent.h"
#include "game/map/data/MapDefinition.h"

#include <filesystem>
#include <memory>
#include <string>

namespace wf {

class Engine;
class MConfig;
struct MSimWorldSystems;
class Scene;
class SceneObject;
class UIConfig;
class AudioClipLibrary;

class GameScenes {
public:
    static constexpr const char* LoaderSceneName = "LoaderScene";
    static constexpr const char* MainSceneName = "MainScene";

    GameScenes(Engine& engine, GameContent content);
    ~GameScenes();

    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

    void LoadFirstScene();

private:
    void CheckContent(GameContent content);
    void BuildLoader(Scene& scene);
    void BuildMain(Scene& scene);
    MConfig& BuildManagers(SceneObject& managers);
    static MSimWorldSystems BuildSimSystems();
    void BuildOperations(Scene& scene);
    void BuildCamera(Scene& scene, SceneObject& managers);
    void BuildSystems(Scene& scene);
    void BuildUi(Scene& scene);

    Engine& _engine;
    std::string _error;
    MapDefinition _map;
    std::shared_ptr<UIConfig> _uiConfig;
    std::shared_ptr<const AudioClipLibrary> _clips; // shared with MSound, which may outlive this
};

} // namespace wf
