// The five-area continent of AreaSystemsFixture with the city view and the country system on a
// "CitySystems" object of their own, added once the area systems run. The city view writes its
// records into a world the test owns and names the sprites it shows instead of drawing them.
#pragma once

#include "AreaSystemsFixture.h"
#include "FakeVibration.h"
#include "game/map/systems/ESCityView.h"
#include "game/map/systems/ESCountryBehaviour.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/soa/SoaWorld.h"

#include <map>
#include <string>

namespace wf::test {

class CitySystemsFixture : public AreaSystemsFixture {
protected:
    CitySystemsFixture() {
        // Linear curves make every step of an animation a plain fraction of its phase.
        cityViewSettings.CitySizeCurveX = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        cityViewSettings.CitySizeCurveY = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        cityViewSettings.ViewWorld = &viewWorld;
        cityViewSettings.ApplySprite = [this](SpriteRenderer& r, const std::string& name) {
            shownSprite[&r] = name;
        };
        SpriteSet set;
        for (int style = 0; style < 2; ++style) {
            SpriteListWrapper list;
            for (int g = 1; g <= VisualConfig::GradeCount; ++g) {
                list.SpriteList.push_back("s" + std::to_string(style) + "_g" + std::to_string(g));
            }
            set.CityGradesSpritesTypes.push_back(list);
        }
        for (SpriteSetColor c : {SpriteSetColor::Blue, SpriteSetColor::Green, SpriteSetColor::Pink,
                                 SpriteSetColor::Purple, SpriteSetColor::Orange}) {
            config.Visual->SpriteSets[c] = set;
        }
    }

    // The cities leave the view world while the engine shuts down: the world must still be there.
    ~CitySystemsFixture() override { engine.reset(); }

    // Start(), then the two systems.
    void StartCitySystems() {
        Start();
        AddCitySystems();
    }
    // The two systems, running frames until both are active and have heard their entities.
    void AddCitySystems() {
        SceneObject& systems = Make("CitySystems");
        systems.SetActive(false);
        cityView = &systems.AddBehaviour<ESCityView>(cityViewSettings);
        countries = &systems.AddBehaviour<ESCountryBehaviour>();
        vibrationProvision = Managers::Provide<IVibration>(vibration);
        systems.SetActive(true);
        for (int i = 0; i < 60 && !(cityView->Initialized.Value() && countries->Initialized.Value()); ++i) {
            Frames(1);
        }
        Frames(2);
        ASSERT_TRUE(cityView->Initialized.Value());
        ASSERT_TRUE(countries->Initialized.Value());
    }

    CCity& City(int id) { return *build.Cities[size_t(id)]; }
    CCountry& Country(int id) { return *build.Countries[size_t(id)]; }
    const std::string& SpriteOf(int city) { return shownSprite[City(city).BuildingRenderer]; }

    SoaWorld viewWorld;
    ESCityViewSettings cityViewSettings;
    std::map<const SpriteRenderer*, std::string> shownSprite;
    ESCityView* cityView = nullptr;
    ESCountryBehaviour* countries = nullptr;
    FakeVibration vibration;
    Subscription vibrationProvision;
};

} // namespace wf::test
