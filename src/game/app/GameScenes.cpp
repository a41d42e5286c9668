/*
 * Checks the content that was read and builds the loader scene and the main scene from it in code.
 * The constructor registers the scene builders only after the check has passed; LoadFirstScene
 * then loads the loader scene, and the main scene is built when its own load is asked for. The
 * builders draw on what the check stored: the map, the clips, the UI config and the installed
 * config records. Order matters inside the main scene, because later objects are handed pointers
 * and data from earlier ones.
 */
#include "game/app/GameScenes.h"

#include "framework/core/DontDestroyOnSceneLoad.h"
#include "framework/core/Operations.h"
#include "framework/core/Triggerable.h"
#include "framework/modules/input/InputSurface.h"
#include "framework/modules/input/MInput.h"
#include "framework/network/MNetwork.h"
#include "framework/ui/UIManager.h"
#include "game/app/AppCore.h"
#include "game/app/AppLoader.h"
#include "game/app/LaunchContinentGameplayOperation.h"
#include "game/app/OnGameLaunchOperation.h"
#include "game/app/PreloadOperation.h"
#include "game/app/ShowRateUsOperation.h"
#include "game/app/pools/MPool.h"
#include "game/camera/MCamera.h"
#include "game/cars/LSCarView.h"
#include "game/cars/LSCityView.h"
#include "game/cars/LSIncomeText.h"
#include "game/cars/LSRoadView.h"
#include "game/cars/MIncomeText.h"
#include "game/cars/MSimWorld.h"
#include "game/config/ConfigAssets.h"
#include "game/config/ConfigLoader.h"
#include "game/config/Curves.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/data/MapLoader.h"
#include "game/map/scene/ContinentBuilder.h"
#include "game/map/systems/ESAreaBehaviour.h"
#include "game/map/systems/ESAreaView.h"
#include "game/map/systems/ESCarSpawn.h"
#include "game/map/systems/ESCityClick.h"
#include "game/map/systems/ESCityData.h"
#include "game/map/systems/ESCityView.h"
#include "game/map/systems/ESCountryBehaviour.h"
#include "game/map/systems/ESRoadBehaviour.h"
#include "game/map/systems/ESRoadBuilding.h"
#include "game/offline/MOfflineEarnings.h"
#include "game/services/AdMediationController.h"
#include "game/services/MAds.h"
#include "game/services/MAnalytics.h"
#include "game/services/rateus/MRateUsShow.h"
#include "game/services/rateus/UIPRateUsPopup.h"
#include "game/services/sound/MSound.h"
#include "game/services/vibration/MVibrations.h"
#include "game/tutorial/STutorial.h"
#include "game/tutorial/UIPTutorFinger.h"
#include "game/ui/consent/UIPGdrp.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "game/ui/offline/UIPWelcomeBackPopup.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "game/ui/popups/UIPCostPopup.h"
#include "game/ui/reset/UIPReadyToResetPopup.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "game/ui/settings/UIPSaveCodePopup.h"
#include "game/ui/settings/UIPSettingsButton.h"
#include "game/ui/settings/UIPSettingsPopUp.h"
#include "platform/art/ArtAtlas.h"
#include "platform/core/Log.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputCatcher.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/loop/Engine.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/components/ArtLibrary.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace wf {

namespace {

// The camera's zoom range in world units of half the view height (the launch zooms to 7).
constexpr float MinCameraSize = 3.0f;
constexpr float MaxCameraSize = 16.0f;
// Lies inside the range of 3 to 16: a half height of 10 shows 20 world units from top to bottom
// until the launch zooms in.
constexpr float StartCameraSize = 10.0f;

// A break goes in before a line once the text so far is not empty. So "a" and "b" come out on two
// lines with no trailing break, an empty list gives an empty string, and a leading empty line
// leaves no trace.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += (out.empty() ? "" : "\n") + l;
    }
    return out;
}

} // namespace

// With faulty content no builder is registered, so the caller has to look at Ok() before it calls
// LoadFirstScene. The registered builders capture this, so the object must stay alive for as long
// as the engine may load either scene.
GameScenes::GameScenes(Engine& engine, GameContent content) : _engine(engine) {
    CheckContent(std::move(content));
    if (!Ok()) {
        return;
    }
    _engine.Scenes().RegisterBuilder(LoaderSceneName, [this](Scene& s) { BuildLoader(s); });
    _engine.Scenes().RegisterBuilder(MainSceneName, [this](Scene& s) { BuildMain(s); });
}

GameScenes::~GameScenes() {
    // CheckContent installs the records in ConfigAssets, which is reached statically and not held
    // by this object, so they have to be dropped here by hand.
    ConfigAssets::Clear();
}

// Gathers the errors of configs, clips, references, UI record and map before it decides, so that
// one start reports them together; warnings are logged and do not stop it. With an error in the
// list it sets _error and returns before the records and the map are stored. Takes the content by
// value because it moves the parts it keeps out of it.
void GameScenes::CheckContent(GameContent content) {
    ConfigLoadResult& configs = content.Configs;
    for (const std::string& w : configs.Warnings) {
        Log::Warning(w);
    }
    std::vector<std::string> errors = configs.Errors;
    errors.insert(errors.end(), content.ClipErrors.begin(), content.ClipErrors.end());
    // Moved into the member before the checks, because the AudioClip lookup below copies this
    // shared pointer and BuildManagers later hands it to MSound.
    _clips = std::move(content.Clips);
    // Templates belong to the run: register them before the records that name them are checked.
    const ContinentArt art = ContinentArt::Installed();
    ContinentBuilder(art).RegisterRoadTemplate();
    UIWGameplay::RegisterTemplate();
    UIPInGameTopPanel::RegisterTemplate();
    UIPCityUpgradePopup::RegisterTemplate();
    UIPCostPopup::RegisterTemplate();
    UIPReadyToResetPopup::RegisterTemplate();
    UIPResetConfirmationPopup::RegisterTemplate();
    UIPTutorFinger::RegisterTemplate();
    UIPSettingsButton::RegisterTemplate();
    UIPSettingsPopUp::RegisterTemplate();
    UIPSaveCodePopup::RegisterTemplate();
    UIPRateUsPopup::RegisterTemplate();
    UIPGdrp::RegisterTemplate();
    UIPWelcomeBackPopup::RegisterTemplate();
    // This runs before the configs are known to be good, so both the record set and its Visual
    // record may be null; the label template is then registered with false.
    const bool labelsShowAmount =
        configs.Configs && configs.Configs->Visual && configs.Configs->Visual->IncomeLabelShowsAmount;
    MIncomeText::RegisterTemplate(art.Atlas, art.AtlasTexture, labelsShowAmount, art.LabelFont);
    // Without a good record set there are no references to walk, and the loader's own errors are
    // already in the list.
    if (configs.Ok()) {
        ConfigNameCatalog catalog;
        catalog.Template = [](std::string_view name) {
            return TemplateRegistry::Find(std::string(name)) != nullptr;
        };
        // The sprite and material lookups need an atlas; with no current library they stay unset.
        // The raw atlas pointer is used within this block alone, where the catalog lives.
        if (ArtLibrary* library = ArtLibrary::Current()) {
            const ArtAtlas* atlas = &library->Atlas();
            catalog.Sprite = [atlas](std::string_view name) { return atlas->Find(name) != nullptr; };
            catalog.Material = catalog.Sprite; // an instanced material is an atlas sprite on a quad
        }
        // An empty name is a kind left without a sound on purpose; MSound says so when it is asked for.
        catalog.AudioClip = [clips = _clips](std::string_view name) {
            return name.empty() || clips->Contains(name);
        };
        for (const std::string& e : ConfigLoader::CheckReferences(*configs.Configs, catalog)) {
            errors.push_back(e);
        }
    }
    // The UI record names which of the UI templates the game builds.
    _uiConfig = UIConfig::Load(content.Folder / "config" / "UIConfig.json", errors);
    MapLoadResult& map = content.Map;
    if (!map.Ok()) {
        errors.push_back(map.Error);
    }
    if (!errors.empty()) {
        _error = "the game's content is faulty:\n" + JoinLines(errors);
        Log::Error(_error);
        return;
    }
    // Reached with an empty error list, so a faulty start never gets as far as replacing the
    // installed records. The map is dereferenced on the next line, which relies on the map.Ok()
    // test above.
    ConfigAssets::Install(std::move(configs.Configs));
    _map = std::move(*map.Map);
}

void GameScenes::LoadFirstScene() {
    // The one load the caller starts: the AppLoader built in that scene asks for the main scene
    // itself.
    _engine.Scenes().LoadScene(LoaderSceneName);
}

void GameScenes::BuildLoader(Scene& scene) {
    SceneObject& root = scene.CreateObject("AppLoader");
    RectTransform::Of(root).Stretch();
    // The loader starts the main scene's load and then has to wait and fade on top of it, so its
    // object must outlive the change of scene. It destroys itself when the fade is over.
    root.AddBehaviour<DontDestroyOnSceneLoad>();
    root.AddBehaviour<Canvas>().SortOrder = 1000; // above everything the main scene brings
    root.AddBehaviour<CanvasScaler>();
    root.AddBehaviour<GraphicRaycaster>();
    auto& group = root.AddBehaviour<CanvasGroup>();

    SceneObject& background = root.CreateChild("Background");
    RectTransform::Of(background).Stretch();
    auto& image = background.AddBehaviour<Image>();
    image.Color = Colors::FromHex("#2E6F95");

    SceneObject& label = root.CreateChild("LoadingText");
    RectTransform::Of(label).Place({0.5f, 0.5f}, {600.0f, 120.0f});
    auto& text = label.AddBehaviour<Text>();
    text.FontSize = 64;
    text.Color = Colors::FromHex("#FFFFFF");
    // The animation waits 0.3 seconds before it writes step 0, so the label needs a text from the
    // start. It therefore shows one dot for about 0.6 seconds before the second appears.
    text.SetText(AppLoader::LoadingTextFor(0));

    auto& loader = root.AddBehaviour<AppLoader>();
    // Set once the behaviour exists. AppLoader copes with both being null: it skips the text, and
    // it counts a missing group as opaque.
    loader.LoadingText = &text;
    loader.Group = &group;
}

void GameScenes::BuildUi(Scene& scene) {
    SceneObject& ui = scene.CreateObject("UI");
    RectTransform::Of(ui).Stretch();
    ui.AddBehaviour<Canvas>();
    ui.AddBehaviour<CanvasScaler>();
    ui.AddBehaviour<GraphicRaycaster>();
    UIManager::Settings settings;
    settings.Config = _uiConfig;
    settings.StartFaded = true; // the launch fades the map in
    // These settings go in as the manager is created, so it needs no inactive object to be
    // configured on, unlike MInput and MCamera.
    ui.AddBehaviour<UIManager>(settings);
}

// The managers object comes first because BuildCamera adds MInput and MCamera under it. The camera
// takes its start position and bounds from _map, so it does not need the built continent. AppCore,
// which runs the start sequence, is added last, after the managers, operations, systems and UI it
// works with.
void GameScenes::BuildMain(Scene& scene) {
    SceneObject& managers = scene.CreateObject("Managers");
    MConfig& config = BuildManagers(managers);
    BuildOperations(scene);
    scene.CreateObject("EventSystem").AddBehaviour<EventSystem>();
    BuildCamera(scene, managers);

    ContinentBuilder builder(ContinentArt::Installed());
    ContinentBuild continent = builder.BuildLoaded(_map, scene); // checked as it was read
    // MConfig was created before there was a continent, so its start continent is filled in here,
    // ahead of the map systems and AppCore.
    config.StartContinent = continent.Continent;

    BuildSystems(scene);
    BuildUi(scene);
    scene.CreateObject("AppCore").AddBehaviour<AppCore>();
}

// Returns the MConfig because BuildMain still has to give it the start continent.
MConfig& GameScenes::BuildManagers(SceneObject& managers) {
    auto& config = managers.CreateChild("MConfig").AddBehaviour<MConfig>();
    // Relies on the records CheckContent installed; this builder is registered only when that
    // check found no error.
    config.SetRecords(*ConfigAssets::Loaded());

    managers.CreateChild("MData").AddBehaviour<MData>();
    managers.CreateChild("MMeta").AddBehaviour<MMeta>();
    managers.CreateChild("MOfflineEarnings").AddBehaviour<MOfflineEarnings>();

    SceneObject& poolObject = managers.CreateChild("MPool");
    auto& mainPool = poolObject.CreateChild("MainPool").AddBehaviour<ObjectPool>();
    auto& roadsPool = poolObject.CreateChild("RoadsPool").AddBehaviour<ObjectPool>();
    auto& incomePool = poolObject.CreateChild("IncomeTextPool").AddBehaviour<ObjectPool>();
    // The pools go in by position: main, roads, income text. They share one type, so a swapped
    // pair would still compile and send objects to the wrong pool.
    poolObject.AddBehaviour<MPool>().SetPools(&mainPool, &roadsPool, &incomePool);

    // Before the car world: its label pass calls back into this manager until the world is gone.
    managers.CreateChild("MIncomeText").AddBehaviour<MIncomeText>();
    managers.CreateChild("MSimWorld").AddBehaviour<MSimWorld>(BuildSimSystems());

    const ConfigSet& records = *ConfigAssets::Loaded();
    MSoundSettings sound;
    if (records.Sounds) {
        sound.SoundsConfig = *records.Sounds; // else MSound reports it missing
    }
    sound.Clips = _clips;
    managers.CreateChild("MSound").AddBehaviour<MSound>(std::move(sound));
    MVibrationsSettings vibration;
    // With no vibration record the settings keep the config they were constructed with.
    if (records.Vibrations) {
        vibration.VibrationsConfig = *records.Vibrations;
    }
    managers.CreateChild("MVibrations").AddBehaviour<MVibrations>(std::move(vibration));
    managers.CreateChild("MNetwork").AddBehaviour<MNetwork>();
    managers.CreateChild("MRateUsShow").AddBehaviour<MRateUsShow>();

    SceneObject& ads = managers.CreateChild("MAds");
    ads.AddBehaviour<AdMediationController>().LogEnabled = true;
    ads.AddBehaviour<MAds>();
    managers.CreateChild("MAnalytics").AddBehaviour<MAnalytics>();
    return config;
}

// Each system sits in its own unique_ptr and the set is returned by value, so ownership passes on
// to the MSimWorld that BuildManagers creates with it.
MSimWorldSystems GameScenes::BuildSimSystems() {
    // The systems of the car world beside its own movement systems: the views draw the city
    // circles, the roads and the cars instanced, with the circles in the colour the map gives them.
    MSimWorldSystems systems;
    LSCityViewSettings cityView;
    // Read from a default ContinentStyle instead of written out again, so a change to that default
    // reaches the instanced circles too.
    cityView.CircleColor = ContinentStyle{}.CircleColor;
    systems.CityView = std::make_unique<LSCityView>(cityView);
    systems.RoadView = std::make_unique<LSRoadView>();
    LSCarViewSettings carView;
    carView.CarScaleMultiplier = 0.65f; // a car fills its lane of the road and reads at the launch zoom
    systems.CarView = std::make_unique<LSCarView>(carView);
    systems.IncomeText = std::make_unique<LSIncomeText>();
    return systems;
}

void GameScenes::BuildOperations(Scene& scene) {
    SceneObject& operations = scene.CreateObject("Operations");
    operations.AddBehaviour<PreloadOperation>();
    operations.AddBehaviour<OnGameLaunchOperation>();
    operations.AddBehaviour<LaunchContinentGameplayOperation>();
    operations.AddBehaviour<OpenContinentSelectionModeOperation>();
    operations.AddBehaviour<ShowRateUsOperation>();
    operations.AddBehaviour<Operations>(); // last: it takes the operations beside it when created
}

// Makes the map camera, the UI camera, the gesture catcher and the two managers that use them.
// StartAreaId serves as an index into the map's areas, and at() throws when it is out of range; an
// id of -1 turns into a huge size_t and throws as well.
void GameScenes::BuildCamera(Scene& scene, SceneObject& managers) {
    // The map camera looks at the start area from the usual distance; MCamera takes it from there.
    const AreaDefinition& startArea = _map.Areas.at(size_t(_map.StartAreaId));
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition({startArea.BadgePosition, -10.0f});
    auto& mainCamera = cameraObject.AddBehaviour<CameraBehaviour>();
    mainCamera.Camera().SetOrthographicSize(StartCameraSize);
    cameraObject.AddBehaviour<PhysicsRaycaster>();
    SceneObject& uiCameraObject = scene.CreateObject("UI Camera");
    auto& uiCamera = uiCameraObject.AddBehaviour<CameraBehaviour>();
    // Leaves the map camera above as the main one.
    uiCamera.IsMainCamera = false;

    SceneObject& catcher = scene.CreateObject("InputCatcher");
    catcher.AddBehaviour<InputCatcher>();
    auto& catcherTriggers = catcher.AddBehaviour<Triggerable>();
    // Gestures on empty map, for whatever wants them; the camera keeps its own pan and pinch.
    MInputSettings inputSettings;
    // The surface and the Triggerable share the catcher object: MInput gets the surface here and
    // MCamera gets the Triggerable below, so both work from the same touch target.
    inputSettings.Surface = &catcher.AddBehaviour<InputSurface>();
    SceneObject& inputManager = managers.CreateChild("MInput");
    inputManager.SetActive(false); // configured before it wakes
    inputManager.AddBehaviour<MInput>().Configure(inputSettings);
    inputManager.SetActive(true);

    SceneObject& cameraManager = managers.CreateChild("MCamera");
    cameraManager.SetActive(false); // configured before it wakes
    auto& mCamera = cameraManager.AddBehaviour<MCamera>();
    MCameraSettings cameraSettings;
    cameraSettings.MainCamera = &mainCamera;
    cameraSettings.InputCatcher = &catcherTriggers;
    // The lower limit also sets the pan speed below: -2 x 3 = -6, in size the full view height at
    // the closest zoom. Changing MinCameraSize therefore changes how the drag feels, not just how
    // near the camera can come.
    cameraSettings.MinMaxSize = {MinCameraSize, MaxCameraSize};
    // The touched point stays under the finger: the map follows the drag.
    cameraSettings.PanSpeed = -2.0f * MinCameraSize;
    cameraSettings.ZoomSpeed = 6.0f;
    // The limits come from the map that was read, so a map of another size brings its own.
    cameraSettings.CameraBoundsRect = ViewRect{_map.Bounds.Min, _map.Bounds.Max};
    mCamera.Configure(cameraSettings);
    // Not part of the settings, but still assigned before the object is activated, so MCamera has
    // it when it wakes.
    mCamera.UiCamera = &uiCamera;
    cameraManager.SetActive(true);
}

void GameScenes::BuildSystems(Scene& scene) {
    // The map systems; the start sequence waits until each has initialised.
    SceneObject& systems = scene.CreateObject("Systems");
    systems.AddBehaviour<ESAreaBehaviour>();
    ESAreaViewSettings areaView;
    // When EaseInOut has no curve to give, value_or puts back the one the settings were
    // constructed with.
    areaView.UpsizeCurve = Curves::EaseInOut().value_or(areaView.UpsizeCurve);
    systems.AddBehaviour<ESAreaView>(areaView);
    systems.AddBehaviour<ESRoadBuilding>();
    systems.AddBehaviour<ESRoadBehaviour>();
    systems.AddBehaviour<ESCityData>();
    systems.AddBehaviour<ESCarSpawn>();
    systems.AddBehaviour<ESCityClick>();
    systems.AddBehaviour<ESCountryBehaviour>();
    // The circles are drawn instanced by the car world's LSCityView.
    systems.AddBehaviour<ESCityView>();
    // The tutorial's cities are part of the map data, so they have to be changed there and not
    // here.
    systems.AddBehaviour<STutorial>(STutorialSettings{_map.TutorialCities});
}

} // namespace wf
