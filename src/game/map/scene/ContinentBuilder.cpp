/*
 * Turns a map definition into a tree of scene objects and hands back pointers to its parts,
 * indexed by id. The public entry points differ only in whether they check the map first and where
 * the root goes; all of them end in BuildUnder, which makes countries, then each country's areas
 * and their cities, and last the links that need all areas to exist. Badges and cities are put
 * together from small helpers, and their art goes through ApplyRegion, which falls back to a plain
 * square and counts the missing name. Those counts are the one state kept between helpers: they
 * are cleared at the start of a build and logged at its end. Roads take a separate path, through a
 * registered template that builds each one on demand.
 */
#include "game/map/scene/ContinentBuilder.h"

#include "framework/core/Triggerable.h"
#include "framework/ecs/Entity.h"
#include "game/art/SpriteCatalog.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CClickable.h"
#include "game/map/components/CContinent.h"
#include "game/map/components/CCountry.h"
#include "game/map/components/CDraggable.h"
#include "game/map/components/CHoverable.h"
#include "game/map/components/CRoad.h"
#include "game/map/components/MapDepth.h"
#include "game/map/components/MapLayers.h"
#include "game/map/data/MapLoader.h"
#include "platform/art/ArtAtlas.h"
#include "platform/core/Log.h"
#include "platform/physics2d/components/BoxCollider2D.h"
#include "platform/physics2d/components/CircleCollider2D.h"
#include "platform/physics2d/components/PolygonCollider2D.h"
#include "platform/render/components/ArtLibrary.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/PolygonRenderer.h"
#include "platform/render/components/SpriteLayerRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <stdexcept>

namespace wf {

namespace {

// Badge parts stack towards the camera: plate, then icon and label.
constexpr float PartStep = -0.01f;

// The position is relative to the parent and defaults to its origin. The parent owns the new
// object, so the reference stays good only as long as the object stays in the tree.
SceneObject& Child(SceneObject& parent, std::string name, glm::vec3 localPosition = glm::vec3(0.0f)) {
    SceneObject& child = parent.CreateChild(std::move(name));
    child.GetTransform().SetLocalPosition(localPosition);
    return child;
}

// The Entity goes on first, as on an authored prefab, so the components find it when created.
template <class C> C& AddComponent(SceneObject& object) {
    // One object can carry several components, as a city does with CCity, CClickable, CDraggable
    // and CHoverable; the check lets the first call add the Entity and the later ones share it.
    if (!object.GetBehaviour<Entity>()) {
        object.AddBehaviour<Entity>();
    }
    return object.AddBehaviour<C>();
}

// A badge button: pointer events hit it through its box.
void AddButtonCollider(SceneObject& button, glm::vec2 size) {
    // The layer and the box go on the button's group object, not on its looks, so swapping one
    // look for another leaves the tap target as it was.
    button.SetLayer(MapLayers::MapButtons);
    BoxShape2D box;
    // The maximum is taken for width and height separately, so a wide but low button grows in
    // height alone. The drawn plate keeps its own size.
    box.Size = glm::max(size, glm::vec2(MapRules::MinBadgeTapSize)); // a finger's size, whatever the art's
    button.AddBehaviour<BoxCollider2D>().SetShape(box);
}

} // namespace

// Without an installed library the defaults stay: null atlas, texture 0 and null font. The atlas
// and its texture are taken together because a region found in one is only meaningful with the
// other.
ContinentArt ContinentArt::Installed() {
    ContinentArt art;
    if (ArtLibrary* library = ArtLibrary::Current()) {
        art.Atlas = &library->Atlas();
        art.AtlasTexture = library->AtlasTexture();
        art.LabelFont = &library->Fonts().Bold();
    }
    return art;
}

ContinentBuilder::ContinentBuilder(ContinentArt art, ContinentStyle style) : _art(art), _style(style) {}

// The kind's name in lower case behind "decor_", so a kind named "Tree" gives "decor_tree". The
// lambda takes an unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string ContinentBuilder::DecorationRegionName(DecorKind kind) {
    std::string name = DecorKindName(kind);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return "decor_" + name;
}

// The check comes before the root object is created, so a refused map leaves the scene untouched.
// Only the first fault goes into the exception; call MapLoader::Validate to get the full list.
ContinentBuild ContinentBuilder::Build(const MapDefinition& map, Scene& scene) const {
    std::vector<std::string> faults = MapLoader::Validate(map, "map");
    if (!faults.empty()) {
        throw std::invalid_argument("map: " + faults.front());
    }
    return BuildUnder(map, scene.CreateObject(fmt::format("Continent_{}", map.UniqueID)));
}

// Nothing is checked here, and BuildUnder uses the map's ids directly as array indexes. Pass only
// a map that has come through MapLoader and has not been changed since, or an id out of range
// reads or writes outside the arrays.
ContinentBuild ContinentBuilder::BuildLoaded(const MapDefinition& map, Scene& scene) const {
    return BuildUnder(map, scene.CreateObject(fmt::format("Continent_{}", map.UniqueID)));
}

// The root becomes a child of parent, and positions below it are set locally. Map coordinates
// therefore match world coordinates only while parent has no offset, rotation or scale of its own.
ContinentBuild ContinentBuilder::Build(const MapDefinition& map, Transform& parent) const {
    std::vector<std::string> faults = MapLoader::Validate(map, "map");
    if (!faults.empty()) {
        throw std::invalid_argument("map: " + faults.front());
    }
    return BuildUnder(map, parent.Object().CreateChild(fmt::format("Continent_{}", map.UniqueID)));
}

// Fills in an already created root. Ids must run from 0 without gaps, as the arrays below are
// sized by count and indexed by UniqueID.
ContinentBuild ContinentBuilder::BuildUnder(const MapDefinition& map, SceneObject& root) const {
    // Everything is wired while the tree is off; switching it on at the end creates every
    // component with its references already in place (badges record their scales, input
    // components find their tap targets).
    root.SetActive(false);
    ContinentBuild build;
    build.Root = &root;

    CContinent& continent = AddComponent<CContinent>(root);
    continent.UniqueID = map.UniqueID;
    continent.StartCountryId = map.StartCountryId;
    continent.StartAreaId = map.StartAreaId;
    continent.CountriesCount = map.CountriesCount();
    continent.AreasCount = map.AreasCount();
    continent.CitiesCount = map.CitiesCount();
    build.Continent = &continent;

    // The sea is a quad centred on the bounds and widened by the margin on both sides, hence twice
    // the margin: bounds 40 units wide with a margin of 60 give 40 + 120 = 160.
    const glm::vec2 centre = (map.Bounds.Min + map.Bounds.Max) * 0.5f;
    auto& sea = Child(root, "Sea", glm::vec3(centre, MapDepth::Sea)).AddBehaviour<SpriteRenderer>();
    sea.SetSize(map.Bounds.Max - map.Bounds.Min + glm::vec2(2.0f * _style.SeaMargin));
    sea.Color = map.SeaColor;

    // The counts belong to one build, so leftovers from an earlier one are dropped. The member is
    // mutable and shared by the const build methods, so one builder must not run two builds at the
    // same time.
    _missingRegions.clear();

    // Sized up front because slots are filled by id and not in order of building: areas follow
    // their country's list, so area 7 may well be built before area 2.
    build.Countries.resize(map.Countries.size());
    build.Areas.resize(map.Areas.size());
    build.Cities.resize(map.Cities.size());
    // Keeps each country's object for the second pass, which hangs the areas under it.
    std::vector<SceneObject*> countryObjects(map.Countries.size());
    for (const CountryDefinition& def : map.Countries) {
        countryObjects[def.UniqueID] = &Child(root, fmt::format("Country_{}", def.UniqueID));
        build.Countries[def.UniqueID] = &BuildCountry(def, *countryObjects[def.UniqueID]);
    }
    // Areas under their country in the country's designer order, cities in the area's.
    for (const CountryDefinition& def : map.Countries) {
        // The order of ChildAreas and Cities carries over to the component lists and to the order
        // of the child objects. An area or city missing from these lists would never be built and
        // would leave a null in the result, which is why the map has to be checked beforehand.
        for (int areaId : def.ChildAreas) {
            const AreaDefinition& areaDef = map.Areas[areaId];
            CArea& area = BuildArea(map, areaDef, *countryObjects[def.UniqueID]);
            area.ParentCountry = build.Countries[def.UniqueID];
            build.Countries[def.UniqueID]->ChildAreas.push_back(&area);
            build.Areas[areaId] = &area;
            for (int cityId : areaDef.Cities) {
                CCity& city = BuildCity(map.Cities[cityId], area.Object());
                city.ParentArea = &area;
                area.Cities.push_back(&city);
                build.Cities[cityId] = &city;
            }
        }
    }
    // A pass of its own, since a neighbour may belong to a country whose areas come later in the
    // loop above; only now does build.Areas hold a pointer for each area. Each side adds its own
    // list, so links go both ways only because the map's neighbours are symmetric.
    for (const AreaDefinition& def : map.Areas) {
        for (int neighbour : def.NeighbourAreas) {
            build.Areas[def.UniqueID]->NeighbourAreas.push_back(build.Areas[neighbour]);
        }
    }
    build.TutorialCities = {build.Cities[map.TutorialCities[0]], build.Cities[map.TutorialCities[1]]};

    // The number counts failed lookups, not badges or cities. A price button has two looks with an
    // icon each, so an atlas without "coin" reports 20 uses for a map of 10 areas.
    for (const auto& [name, uses] : _missingRegions) {
        Log::Warning(fmt::format(
            "[ContinentBuilder]: the atlas has no sprite \"{}\"; {} map item(s) use a stand-in", name, uses));
    }
    root.SetActive(true);
    return build;
}

// Takes the finished object instead of a parent, because BuildUnder still needs that object to
// hang areas under. ChildAreas stays empty here and is filled in the second pass.
CCountry& ContinentBuilder::BuildCountry(const CountryDefinition& def, SceneObject& object) const {
    CCountry& country = AddComponent<CCountry>(object);
    country.UniqueID = def.UniqueID;
    country.UnlockCost = def.UnlockCost;
    country.UnlockedStateColor = def.UnlockedStateColor;
    country.UnlockedStateBorderColor = def.UnlockedStateBorderColor;
    BuildCountryBadge(country, def, object);
    return country;
}

// BadgeBounds finds a country's badge as the parent of UnlockGO, so the "Unlock" group must stay a
// direct child of the badge object that carries the position. Both buttons start hidden, so a
// country badge shows nothing until one is switched on; unlike an area's, it has no locked look.
void ContinentBuilder::BuildCountryBadge(CCountry& country, const CountryDefinition& def,
                                         SceneObject& parent) const {
    SceneObject& badge = Child(parent, "CountryUnlock", glm::vec3(def.BadgePosition, MapDepth::Badge));
    const PriceButton buy = BuildPriceButton(badge, "Unlock", "key");
    country.UnlockGO = buy.Group;
    country.UnlockButton = buy.Button;
    country.UnlockButtonEnoughMoneyVariantGO = buy.Enough;
    country.UnlockButtonNotEnoughMoneyVariantGO = buy.NotEnough;
    country.EnoughCostLabel = buy.EnoughLabel;
    country.NotEnoughCostLabel = buy.NotEnoughLabel;
    const FreeButton free = BuildFreeButton(badge);
    country.UnlockForFreeGO = free.Group;
    country.UnlockForFreeButton = free.Button;
}

// The area object stays at its parent's origin, so the outline, the badge position, the
// decorations and the cities can all use map coordinates unchanged. Its colours come from the
// country, looked up through ParentCountry, and so are the same for all areas of that country.
CArea& ContinentBuilder::BuildArea(const MapDefinition& map, const AreaDefinition& def,
                                   SceneObject& parent) const {
    SceneObject& object = Child(parent, fmt::format("Area_{}", def.UniqueID));
    CArea& area = AddComponent<CArea>(object);
    area.UniqueID = def.UniqueID;
    const CountryDefinition& country = map.Countries[def.ParentCountry];

    auto& fill =
        Child(object, "Fill", glm::vec3(0.0f, 0.0f, MapDepth::AreaFill)).AddBehaviour<PolygonRenderer>();
    // Fill and outline take the same points but are two renderers, because they lie at different
    // depths and are kept in separate lists on the area, so each can be changed without the other.
    fill.SetPoints(def.Outline);
    fill.ShowFill = true;
    fill.SetShowOutline(false);
    fill.FillColor = country.UnlockedStateColor;
    area.AreaSprites.push_back(&fill);

    auto& outline = Child(object, "Outline", glm::vec3(0.0f, 0.0f, MapDepth::ClosedOutline))
                        .AddBehaviour<PolygonRenderer>();
    outline.SetPoints(def.Outline);
    outline.ShowFill = false;
    outline.SetShowOutline(true);
    outline.SetOutlineWidth(_style.AreaOutlineWidth);
    outline.OutlineColor = country.UnlockedStateBorderColor;
    area.AreaOutlineSprites.push_back(&outline);

    // Enabled while the area is closed: road building treats it as an obstacle.
    SceneObject& blocking = Child(object, "Blocking");
    blocking.SetLayer(MapLayers::BlockingAreas);
    auto& collider = blocking.AddBehaviour<PolygonCollider2D>();
    // The same outline as the drawn one, so the land that blocks a road is exactly the land the
    // player sees.
    collider.SetShape(PolygonShape2D{{def.Outline}});
    area.BlockingCollider = &collider;

    // An area without decorations gets no "Decorations" object at all, so a lookup by that name
    // has to expect nothing.
    if (!def.Decorations.empty()) {
        // The decorations never move once grown in: one kept mesh per area draws them all.
        SceneObject& layerObject = Child(object, "Decorations", glm::vec3(0.0f, 0.0f, MapDepth::Decoration));
        auto& layer = layerObject.AddBehaviour<SpriteLayerRenderer>();
        for (std::size_t i = 0; i < def.Decorations.size(); ++i) {
            // The sprite has its region, scale and colour before the layer receives it.
            // DecorSprites on the area and the layer refer to the same sprites, in the same order.
            layer.Add(BuildDecoration(area, def.Decorations[i], int(i), layerObject));
        }
    }
    BuildAreaBadge(area, def, object);
    return area;
}

SpriteRenderer& ContinentBuilder::BuildDecoration(CArea& area, const DecorationDefinition& def, int index,
                                                  SceneObject& layer) const {
    SceneObject& object = Child(layer, fmt::format("Decor_{}", index), glm::vec3(def.Position, 0.0f));
    object.GetTransform().SetLocalScale(glm::vec3(def.Scale, def.Scale, 1.0f));
    auto& sprite = object.AddBehaviour<SpriteRenderer>();
    constexpr float DecorationWidth = 0.45f;
    // The fallback disc is 0.45 * 0.6 = 0.27 units wide before scaling. If the atlas lacks the
    // circle too, ApplyRegion leaves a square of that size, still tinted, and both names are
    // counted.
    if (!ApplyRegion(sprite, DecorationRegionName(def.Kind), DecorationWidth)) {
        // No art for this kind yet: a small tinted disc keeps the spot visible.
        ApplyRegion(sprite, "white_circle", DecorationWidth * 0.6f);
        sprite.Color = _style.DecorationFallbackColor;
    }
    area.DecorSprites.push_back(&sprite);
    return sprite;
}

// CAreaUnlock sits on the badge object itself, and BadgeBounds reads the badge's place from that
// component's object, so moving it to a child with an offset would shift the box. The badge holds
// three siblings, of which only the locked look starts switched on.
void ContinentBuilder::BuildAreaBadge(CArea& area, const AreaDefinition& def, SceneObject& parent) const {
    SceneObject& badge = Child(parent, "AreaUnlock", glm::vec3(def.BadgePosition, MapDepth::Badge));
    CAreaUnlock& unlock = badge.AddBehaviour<CAreaUnlock>();
    area.AreaUnlock = &unlock;
    // The locked look shows until the area view says otherwise.
    unlock.LockedGO = &BuildLook(badge, "Locked", "lock", _style.LockedPlateColor,
                                 {_style.IconButtonWidth, _style.ButtonHeight}, nullptr);
    const PriceButton buy = BuildPriceButton(badge, "UnlockForMoney", "coin");
    unlock.UnlockForMoneyGO = buy.Group;
    unlock.UnlockForMoneyButton = buy.Button;
    unlock.EnoughButtonObject = buy.Enough;
    unlock.NotEnoughButtonObject = buy.NotEnough;
    unlock.EnoughCostLabel = buy.EnoughLabel;
    unlock.NotEnoughCostLabel = buy.NotEnoughLabel;
    const FreeButton free = BuildFreeButton(badge);
    unlock.UnlockForFreeGO = free.Group;
    unlock.UnlockForFreeButton = free.Button;
}

// One Triggerable and one collider on the group serve both looks, so a listener on the button need
// not care which look is showing. Exactly one look is on from the start, the affordable one, so
// whoever changes them must switch both.
ContinentBuilder::PriceButton ContinentBuilder::BuildPriceButton(SceneObject& badge, std::string name,
                                                                 std::string_view icon) const {
    const glm::vec2 size(_style.PriceButtonWidth, _style.ButtonHeight);
    PriceButton button;
    button.Group = &Child(badge, std::move(name));
    button.Button = &button.Group->AddBehaviour<Triggerable>();
    AddButtonCollider(*button.Group, size);
    button.Enough =
        &BuildLook(*button.Group, "Enough", icon, _style.AffordablePlateColor, size, &button.EnoughLabel);
    button.NotEnough = &BuildLook(*button.Group, "NotEnough", icon, _style.UnaffordablePlateColor, size,
                                  &button.NotEnoughLabel);
    button.NotEnough->SetActive(false);
    button.Group->SetActive(false); // shown by the state that offers it
    return button;
}

// There is just one look and no price, so passing no label makes BuildLook centre the icon.
ContinentBuilder::FreeButton ContinentBuilder::BuildFreeButton(SceneObject& badge) const {
    const glm::vec2 size(_style.IconButtonWidth, _style.ButtonHeight);
    FreeButton button;
    button.Group = &Child(badge, "UnlockForFree");
    button.Button = &button.Group->AddBehaviour<Triggerable>();
    AddButtonCollider(*button.Group, size);
    BuildLook(*button.Group, "Look", "star", _style.FreePlateColor, size, nullptr);
    button.Group->SetActive(false); // shown by the state that offers it
    return button;
}

// Stacks a rim, a plate, an icon and perhaps a label. PartStep is negative towards the camera, so
// the rim at -PartStep lies 0.01 behind the plate and the icon and label 0.01 in front; the Order
// values -1, 0, 1 and 2 follow the same sequence and put the label over the icon, which shares its
// depth.
SceneObject& ContinentBuilder::BuildLook(SceneObject& parent, std::string name, std::string_view icon,
                                         const Color& plateColor, glm::vec2 size,
                                         TextRenderer** label) const {
    SceneObject& look = Child(parent, std::move(name));
    auto& rim = Child(look, "Rim", glm::vec3(0.0f, 0.0f, -PartStep)).AddBehaviour<SpriteRenderer>();
    rim.Order = -1;
    // ApplyRegion must run before SetSize: it sets a size of its own, a square when the art is
    // missing, which would otherwise replace the button's shape. With a 1.5 by 0.6 button and a
    // rim of 0.05 the rim sprite ends up 1.6 by 0.7.
    ApplyRegion(rim, "rounded_rect", size.x);
    rim.SetSize(size + glm::vec2(2.0f * _style.PlateRim));
    rim.Color = _style.PlateRimColor;
    auto& plate = Child(look, "Plate").AddBehaviour<SpriteRenderer>();
    ApplyRegion(plate, "rounded_rect", size.x);
    plate.SetSize(size); // stretched to the button, whatever the source's proportions
    plate.Color = plateColor;

    const float iconSize = size.y * 0.7f;
    // With a label the icon is centred in a square as high as the button at its left end. For 1.5
    // by 0.6 that is -0.75 + 0.3 = -0.45; the square ends at -0.15, and the label is centred
    // between there and the right edge at 0.75, so at 0.3.
    const float iconX = label ? -size.x * 0.5f + size.y * 0.5f : 0.0f;
    auto& iconSprite = Child(look, "Icon", glm::vec3(iconX, 0.0f, PartStep)).AddBehaviour<SpriteRenderer>();
    iconSprite.Order = 1;
    ApplyRegion(iconSprite, icon, iconSize);

    if (label) {
        // Centred in the room right of the icon.
        const float textX = (iconX + size.y * 0.5f + size.x * 0.5f) * 0.5f;
        auto& text = Child(look, "Label", glm::vec3(textX, 0.0f, PartStep)).AddBehaviour<TextRenderer>();
        text.Order = 2;
        text.Color = _style.LabelColor;
        // The font may be null, when no art is installed. No text is set here either; the label
        // pointer handed back is how the price gets in later.
        text.SetFont(_art.LabelFont);
        TextStyle style;
        style.PixelSize = _style.LabelPixelSize;
        style.Align = TextAlign::Center;
        style.VerticalAlign = TextVerticalAlign::Middle;
        text.SetStyle(style);
        // Turns font pixels into world units: 48 pixels at 150 per unit make text about 0.32 units
        // high, which fits a button 0.6 high. Change the two style values together, or the label
        // outgrows its plate.
        text.SetPixelsPerUnit(_style.LabelPixelsPerUnit);
        *label = &text;
    }
    return look;
}

// The city object stands at its map position with depth 0, and each visible child brings its own
// depth. ParentArea is left for the caller to set.
CCity& ContinentBuilder::BuildCity(const CityDefinition& def, SceneObject& parent) const {
    SceneObject& object = Child(parent, fmt::format("City_{}", def.UniqueID), glm::vec3(def.Position, 0.0f));
    object.SetLayer(MapLayers::Cities);
    // The city is its own tap target and drag source; its collider is what pointer events hit.
    auto& triggerable = object.AddBehaviour<Triggerable>();
    CircleShape2D hitArea;
    hitArea.Radius = MapRules::CityRadius;
    object.AddBehaviour<CircleCollider2D>().SetShape(hitArea);
    // Taps and drags begin on a wider circle than the city's own, on a layer of its own: road
    // building casts against the city's circle alone, so a road still passes a city it misses.
    SceneObject& tapArea = Child(object, "TapArea");
    tapArea.SetLayer(MapLayers::CityTaps);
    CircleShape2D tapShape;
    tapShape.Radius = MapRules::CityTapRadius;
    tapArea.AddBehaviour<CircleCollider2D>().SetShape(tapShape);
    CCity& city = AddComponent<CCity>(object);
    city.UniqueID = def.UniqueID;
    city.SetColor = def.SetColor;
    city.SpriteSetNum = def.SpriteSetNum;
    // Tapping and dragging listen to the same Triggerable, so both components are given the one
    // created above.
    AddComponent<CClickable>(object).SetTriggerable(triggerable);
    AddComponent<CDraggable>(object).SetTriggerable(triggerable);
    AddComponent<CHoverable>(object);

    // The grade view scales the parent; the circle's own scale sets its size at grade scale 1.
    SceneObject& circleParent = Child(object, "CircleParent", glm::vec3(0.0f, 0.0f, MapDepth::CityCircle));
    // The factor 1.0 is the grade: grade 1 gives 0.125 + 0.65 = 0.775, which times the diameter of
    // 0.85 is the 0.66 units a new city measures. At grade 3 the same sum gives 1.025, so 0.87
    // units.
    constexpr float GradeOneCircleScale = 1.0f * 0.125f + 0.65f;
    circleParent.GetTransform().SetLocalScale(glm::vec3(GradeOneCircleScale, GradeOneCircleScale, 1.0f));
    SceneObject& circle = Child(circleParent, "Circle");
    circle.GetTransform().SetLocalScale(glm::vec3(_style.CircleDiameter, _style.CircleDiameter, 1.0f));
    auto& circleSprite = circle.AddBehaviour<SpriteRenderer>();
    // The sprite is made exactly 1 unit wide so that the scales above it alone decide the circle's
    // size; any other width here would multiply into the diameter.
    ApplyRegion(circleSprite, "white_circle", 1.0f);
    circleSprite.Color = _style.CircleColor;
    city.WhiteCircleParent = &circleParent.GetTransform();
    city.WhiteCircleT = &circle.GetTransform();
    city.WhiteCircleSR = &circleSprite;

    SceneObject& selection = Child(object, "Selection", glm::vec3(0.0f, 0.0f, MapDepth::CitySelection));
    auto& selectionSprite = selection.AddBehaviour<SpriteRenderer>();
    ApplyRegion(selectionSprite, "selection_ring", _style.SelectionSize);
    selectionSprite.Color = _style.SelectionColor;
    // Only the renderer is switched off; the object stays active, so showing the ring takes no
    // more than enabling the sprite.
    selectionSprite.SetEnabled(false); // road building shows it while a drag passes the city
    city.SelectionSprite = &selectionSprite;

    // A city without roads looks like grade 1.
    SceneObject& building = Child(object, "Building", glm::vec3(0.0f, 0.0f, MapDepth::Building));
    auto& buildingSprite = building.AddBehaviour<SpriteRenderer>();
    // A style the atlas lacks falls back to the family's first, so the city still shows its colour.
    static_assert(int(SpriteSetColor::Orange) + 1 == SpriteColorCount, "one colour family per set colour");
    // A missing style is still counted under its own name, so it is warned about even when the
    // family's first style takes its place. If that one is missing as well, the city shows a plain
    // square of BuildingSize.
    if (!ApplyRegion(buildingSprite, BuildingSpriteName(int(def.SetColor), def.SpriteSetNum, 1),
                     _style.BuildingSize)) {
        ApplyRegion(buildingSprite, BuildingSpriteName(int(def.SetColor), 0, 1), _style.BuildingSize);
    }
    city.BuildingTransform = &building.GetTransform();
    city.BuildingRenderer = &buildingSprite;
    return city;
}

// Fills one road object, given as root. The line uses world space, so its points do not depend on
// where the root stands. It starts at the spawn width, while the static width is only stored on
// CRoad. "Square" carries no renderer, just a transform at the road depth.
void ContinentBuilder::BuildRoad(SceneObject& root) const {
    CRoad& road = AddComponent<CRoad>(root);
    road.RoadsOffset = _style.RoadsOffset;
    road.OnSpawnRoadWidth = _style.RoadSpawnWidth;
    road.StaticRoadWidth = _style.RoadWidth;
    auto& line = root.AddBehaviour<LineRenderer>();
    line.SetUseWorldSpace(true);
    line.SetWidth(road.OnSpawnRoadWidth);
    line.Colors = Gradient::Solid(_style.RoadColor);
    line.SetEnabled(false); // the road system switches it on when it lays the road out
    road.RoadLine = &line;
    road.SquareT = &Child(root, "Square", glm::vec3(0.0f, 0.0f, MapDepth::Road)).GetTransform();
}

// The template may be used long after this builder is gone, so the lambda holds a copy instead of
// this. The copy still points at the same atlas and font, which therefore have to outlive the
// template.
const ObjectTemplate& ContinentBuilder::RegisterRoadTemplate() const {
    ContinentBuilder copy = *this;
    return TemplateRegistry::Register(std::string(RoadTemplateName),
                                      [copy](SceneObject& root) { copy.BuildRoad(root); });
}

// Null means either that there is no atlas or that the atlas lacks the name; ApplyRegion tells the
// two apart when it counts.
const AtlasRegion* ContinentBuilder::Region(std::string_view name) const {
    return _art.Atlas ? _art.Atlas->Find(name) : nullptr;
}

// A false result still leaves the sprite usable, so callers without a fallback may ignore it.
bool ContinentBuilder::ApplyRegion(SpriteRenderer& sprite, std::string_view name, float width) const {
    const AtlasRegion* region = Region(name);
    if (!region) {
        if (_art.Atlas) {
            ++_missingRegions[std::string(name)]; // no art at all is a choice (headless), not a surprise
        }
        sprite.SetSize(glm::vec2(width));
        return false;
    }
    // The last argument is pixels per world unit, chosen so that the region comes out at the
    // wanted width and keeps its proportions: 90 by 120 pixels at a width of 0.45 give 200 pixels
    // per unit, so 0.45 by 0.6 units. Width must be above zero.
    sprite.SetRegion(_art.AtlasTexture, *region, float(region->Size.x) / width);
    return true;
}

} // namespace wf
