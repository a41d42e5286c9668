// Builds the continent's scene hierarchy from a map definition: continent -> countries -> areas
// -> cities, each object with its entity component and the designer-set values filled from the
// map, the renderers the views drive, the colliders road building and pointer events hit, and the
// unlock badges of areas and countries. Also builds the pooled road object.
//
// Layout of the built tree (names are stable; tests and tools look objects up by them):
//   Continent_<id>             CContinent
//     Sea                      SpriteRenderer (plain quad in the sea colour)
//     Country_<id>             CCountry
//       CountryUnlock          badge: Unlock (buy button: Enough / NotEnough looks), UnlockForFree;
//                              each button a Triggerable with a BoxCollider2D
//       Area_<id>              CArea
//         Fill, Outline        PolygonRenderer each (fill only / outline only)
//         Blocking             PolygonCollider2D on the blocking layer
//         Decorations          SpriteLayerRenderer drawing its children's sprites as one kept mesh
//           Decor_<i>          SpriteRenderer (switched off: the layer draws it)
//         AreaUnlock           CAreaUnlock: Locked, UnlockForMoney (Enough / NotEnough), UnlockForFree;
//                              the two buttons as on the country badge
//         City_<id>            CCity, CClickable, CDraggable, CHoverable, Triggerable, CircleCollider2D
//                              (radius MapRules::CityRadius, on the cities' layer)
//           CircleParent/Circle, Building, Selection
// Countries, areas and the continent sit at the origin, so map coordinates are world coordinates.
//
// The builder owns nothing: the scene owns the objects, the components observe one another.
#pragma once

#include "game/map/data/MapDefinition.h"
#include "platform/math/Color.h"
#include "platform/render/RenderTypes.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class ArtAtlas;
class CArea;
class CCity;
class CContinent;
class CCountry;
class Font;
class Scene;
class SceneObject;
class SpriteRenderer;
class TextRenderer;
class Transform;
class Triggerable;
struct AtlasRegion;
struct ObjectTemplate;

// What the map is drawn with. Without an atlas sprites draw as plain rectangles, without a font
// labels draw nothing: headless tests need neither.
struct ContinentArt {
    const ArtAtlas* Atlas = nullptr; // observed; outlives the scene
    TextureId AtlasTexture = 0;      // the atlas uploaded to the renderer
    Font* LabelFont = nullptr;       // observed; outlives the scene

    // The installed art library's atlas and bold font; empty when none is installed.
    static ContinentArt Installed();
};

// The sizes and colours a designer sets on the map's prefabs.
struct ContinentStyle {
    float SeaMargin = 60.0f; // the sea quad reaches this far beyond the map's bounds
    // Sized for a phone: a grade-1 disc is 0.66 units across (some 35 points at the launch zoom in
    // portrait), a grade-3 one 0.87, still apart at the closest spacing the map allows (1 unit).
    float CircleDiameter = 0.85f; // of the white circle at a parent scale of 1 (grade 1 is 0.775)
    float BuildingSize = 0.78f;   // width of a building sprite (a grade-1 pictogram is about half of it)
    float SelectionSize = 1.05f;  // the drag highlight rings a grade-3 circle
    // The two directions of a road lie side by side as two lanes with a hair of map between them,
    // each wide enough to show its cars.
    float RoadWidth = 0.2f;
    float RoadSpawnWidth = 0.45f; // as a new road appears
    float RoadsOffset = 0.11f;
    // Every badge plate sits on a light rim this wide, so it reads on dark closed land and on the
    // grey of locked areas alike.
    float PlateRim = 0.05f;
    float AreaOutlineWidth = 0.08f;
    float ButtonHeight = 0.6f;     // badge buttons
    float PriceButtonWidth = 1.5f; // badge buttons that carry a price
    float IconButtonWidth = 0.75f; // badge buttons with only an icon
    int LabelPixelSize = 48;
    float LabelPixelsPerUnit = 150.0f;
    Color CircleColor{1.0f};
    Color SelectionColor{1.0f, 1.0f, 1.0f, 0.9f};
    Color RoadColor{0.32f, 0.34f, 0.38f, 1.0f};
    Color LockedPlateColor{0.24f, 0.26f, 0.30f, 1.0f};
    Color PlateRimColor{0.95f, 0.96f, 0.97f, 1.0f};
    // The price plates carry white labels: dark enough for 4.5 : 1 (#39823A, #6F737E).
    Color AffordablePlateColor{0.224f, 0.510f, 0.227f, 1.0f};
    Color UnaffordablePlateColor{0.435f, 0.451f, 0.494f, 1.0f};
    Color FreePlateColor{0.20f, 0.60f, 0.86f, 1.0f};
    Color LabelColor{1.0f};
    Color DecorationFallbackColor{0.25f, 0.45f, 0.25f, 0.8f}; // when the atlas has no art for a kind
};

// The built continent, by id; every pointer observes an object of the scene.
struct ContinentBuild {
    SceneObject* Root = nullptr;
    CContinent* Continent = nullptr;
    std::vector<CCountry*> Countries; // index = UniqueID
    std::vector<CArea*> Areas;
    std::vector<CCity*> Cities;
    std::array<CCity*, 2> TutorialCities{nullptr, nullptr}; // city A and city B of the road hint
};

class ContinentBuilder {
public:
    // The name road pools instantiate.
    static constexpr std::string_view RoadTemplateName = "Road";

    explicit ContinentBuilder(ContinentArt art = {}, ContinentStyle style = {});

    // Builds the whole continent under a new root object of scene (or under parent) and switches
    // it on, so every component is created with its references in place. The map must be valid
    // (MapLoader's checks); an invalid one is an argument error naming "map" and builds nothing.
    ContinentBuild Build(const MapDefinition& map, Scene& scene) const;
    ContinentBuild Build(const MapDefinition& map, Transform& parent) const;
    // As Build, for a map MapLoader returned: it passed every check on the way in, and checking a
    // large map again would cost the first frame as much as the rest of its building.
    ContinentBuild BuildLoaded(const MapDefinition& map, Scene& scene) const;

    // Fills a pooled road's root: Entity, CRoad, its line (switched off until the road is laid
    // out) and the quad transform the instanced renderer places.
    void BuildRoad(SceneObject& root) const;
    // Registers the road template under RoadTemplateName (replacing an earlier one). The builder's
    // art and style are copied into the template.
    const ObjectTemplate& RegisterRoadTemplate() const;

    // "decor_tree", "decor_pine", ...: the atlas region a decoration kind is drawn with.
    static std::string DecorationRegionName(DecorKind kind);

private:
    ContinentBuild BuildUnder(const MapDefinition& map, SceneObject& root) const;
    CCountry& BuildCountry(const CountryDefinition& def, SceneObject& parent) const;
    CArea& BuildArea(const MapDefinition& map, const AreaDefinition& def, SceneObject& parent) const;
    CCity& BuildCity(const CityDefinition& def, SceneObject& parent) const;
    void BuildCountryBadge(CCountry& country, const CountryDefinition& def, SceneObject& parent) const;
    void BuildAreaBadge(CArea& area, const AreaDefinition& def, SceneObject& parent) const;
    // A decoration sprite under the area's decoration layer, for the layer to take in.
    SpriteRenderer& BuildDecoration(CArea& area, const DecorationDefinition& def, int index,
                                    SceneObject& layer) const;
    // A badge's paid button (Triggerable, collider, affordable and unaffordable looks with price
    // labels) and its free button; both start hidden.
    struct PriceButton {
        SceneObject* Group = nullptr;
        Triggerable* Button = nullptr;
        SceneObject* Enough = nullptr;
        SceneObject* NotEnough = nullptr;
        TextRenderer* EnoughLabel = nullptr;
        TextRenderer* NotEnoughLabel = nullptr;
    };
    struct FreeButton {
        SceneObject* Group = nullptr;
        Triggerable* Button = nullptr;
    };
    PriceButton BuildPriceButton(SceneObject& badge, std::string name, std::string_view icon) const;
    FreeButton BuildFreeButton(SceneObject& badge) const;
    // A button look: a plate of `size` with an icon.
    // label, when given, receives the price text placed right of the icon.
    SceneObject& BuildLook(SceneObject& parent, std::string name, std::string_view icon, const Color& plate,
                           glm::vec2 size, TextRenderer** label) const;

    const AtlasRegion* Region(std::string_view name) const;
    // Shows the named region on sprite at `width` world units wide; without it a plain rectangle,
    // and the name is noted for the build's warning.
    bool ApplyRegion(SpriteRenderer& sprite, std::string_view name, float width) const;

    ContinentArt _art;
    ContinentStyle _style;
    // Region names the atlas lacked during the build in progress, with how often each was asked for.
    mutable std::map<std::string, int> _missingRegions;
};

} // namespace wf
