// The five-area continent of AreaSystemsFixture with the city view and the country system on a
// "CitySystems" object of their own, added once the area systems run. The city view hands its
// records to a fake instanced renderer the test provides, and names the sprites it shows instead of
// drawing them.
#pragma once

#include "AreaSystemsFixture.h"
#include "FakeVibration.h"
#include "game/map/systems/ESCityView.h"
#include "game/map/systems/ESCountryBehaviour.h"
#include "game/map/systems/ICityView.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/Transform.h"

#include <map>
#include <string>

namespace wf::test {

// The instanced circle renderer as the city view sees it: what it was last told of each city.
class FakeCityView : public ICityView {
public:
    struct Record {
        bool ShouldDraw = false;
        glm::vec3 Position{0.0f}; // of the circle, at the last update
        glm::vec3 Scale{0.0f};    // the circle's world scale, at the last update
    };
    std::map<const CCity*, Record> Records;

    void CreateView(CCity& city) override { Records[&city] = Record{city.DrawViaMeshInstancing}; }
    void UpdateView(CCity& city) override {
        if (auto it = Records.find(&city); it != Records.end()) {
            it->second.Position = city.WhiteCircleT->Position();
            it->second.Scale = city.WhiteCircleT->LossyScale();
        }
    }
    void DeleteView(CCity& city) override { Records.erase(&city); }
};

class CitySystemsFixture : public AreaSystemsFixture {
protected:
    CitySystemsFixture() {
        // Linear curves make every step of an animation a plain fraction of its phase.
        cityViewSettings.CitySizeCurveX = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        cityViewSettings.CitySizeCurveY = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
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

    // The cities leave the instanced renderer while the engine shuts down: it must still be there.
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
        cityViewProvision =
            withInstancedCircles ? Managers::Provide<ICityView>(instancedCircles) : Subscription{};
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

    FakeCityView instancedCircles;
    bool withInstancedCircles = true; // whether the fake is provided when the systems are added
    Subscription cityViewProvision;
    ESCityViewSettings cityViewSettings;
    std::map<const SpriteRenderer*, std::string> shownSprite;
    ESCityView* cityView = nullptr;
    ESCountryBehaviour* countries = nullptr;
    FakeVibration vibration;
    Subscription vibrationProvision;
};

} // namespace wf::test
