// The popups' continent with the tutorial on it: STutorial among the systems and its hand built by
// the UI manager after the popups, so the hand is drawn over them. City A and city B of the road
// hint are cities 0 and 1 of the start area; city 2 (area 1) makes the second connection.
#pragma once

#include "game/tutorial/STutorial.h"
#include "game/tutorial/UIPTutorFinger.h"
#include "game/ui/popups/PopupsFixture.h"

#include <glm/geometric.hpp>

namespace wf::test {

class TutorialFixture : public PopupsFixture {
protected:
    void AddSystems(SceneObject& systems) override {
        PopupsFixture::AddSystems(systems);
        tutorial = &systems.AddBehaviour<STutorial>();
    }
    void AddUiEntities(UIConfig& ui) override {
        ui.UIEntities.push_back({&UIPTutorFinger::RegisterTemplate(), true});
    }

    // A launch with area 1 open, the popups and the hand, once the tutorial has found them.
    void StartTutorial() {
        StartWithPopups();
        if (!Record().AreasData[1].Unlocked) {
            behaviour->UnlockNewArea(Area(1));
        }
        LetCitiesGrowIn();
        finger = upgradePopup->Manager()->ResolveUIEntity<UIPTutorFinger>();
        for (int i = 0; i < 60 && !(finger && tutorial->Initialized.Value()); ++i) {
            Frames(1);
            finger = upgradePopup->Manager()->ResolveUIEntity<UIPTutorFinger>();
        }
        ASSERT_TRUE(finger);
        ASSERT_TRUE(tutorial->Initialized.Value());
        Frames(1);
    }
    // A new launch on the same store.
    void Relaunch() {
        Stop();
        StartTutorial();
    }
    // A short smooth move of the camera that ends where it is, as the launch's move ends; returns
    // on the frame after it ended.
    void CameraMoveEnds() {
        bool ended = false;
        Subscription end = mCamera->OnMoveEnded.Subscribe([&ended] { ended = true; });
        mCamera->MoveSmoothlyTo(mainCamera->GetTransform().Position(), 0.1f);
        for (int i = 0; i < 60 && !ended; ++i) {
            Frames(1);
        }
        ASSERT_TRUE(ended);
    }

    bool HandShown() const { return finger->IsVisible() && finger->Alpha() > 0.0f; }
    float HandScale() const { return finger->Hand().GetTransform().LocalScale().x; }
    // The fingertip on screen, in pixels.
    glm::vec2 Fingertip() const { return glm::vec2(finger->Hand().GetTransform().Position()); }
    glm::vec2 OnScreen(int city) { return glm::vec2(mainCamera->Camera().WorldToScreenPoint(CityPos(city))); }
    glm::vec2 OnScreen(const Behaviour& element) {
        const auto corners = RectTransform::Of(element.Object()).ScreenCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    // Within a few pixels: the hand points at it.
    static bool At(glm::vec2 a, glm::vec2 b) { return glm::distance(a, b) < 3.0f; }

    STutorial* tutorial = nullptr;
    UIPTutorFinger* finger = nullptr;
};

} // namespace wf::test
