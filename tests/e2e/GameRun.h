// The whole game for end-to-end tests: one run started and torn down through GameStartup exactly as
// the program does it, on a data folder of its own, with a finger that presses, drags and taps at
// screen points through the headless backend.
//
// GameRun owns the run (its backend is observed, the game owns it); E2eTest owns the data folder of
// each test and reads the store a run left behind.
#pragma once

#include "framework/modules/JsonRecord.h"
#include "game/app/GameStartup.h"
#include "game/data/ContinentSaveData.h"
#include "game/data/MData.h"
#include "game/map/components/CCity.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/DragPath.h"
#include "platform/physics2d/components/Physics2D.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/PointerEvents.h"
#include "support/SourceDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace wf::test {

namespace fs = std::filesystem;

// One run of the game on a data folder, started and torn down as the program does it.
class GameRun {
public:
    // Headless frames are this long: seconds of play become frames.
    static constexpr int FramesPerSecond = 60;
    // Frames until the launch's camera move has settled.
    static constexpr int Settled = 360;

    GameRun(const fs::path& dataDir, const fs::path& content = SourceDir() / "content")
        : Game(MakeBackend(Backend), dataDir, content) {}
    // On a screen of that size (pixels); keepFrames keeps every drawn frame readable for the CPU
    // (HeadlessBackend::SetKeepsFrames).
    GameRun(const fs::path& dataDir, glm::ivec2 screen, bool keepFrames)
        : Game(MakeBackend(Backend, screen, keepFrames), dataDir, SourceDir() / "content") {}
    ~GameRun() { EXPECT_TRUE(Game.Stop()); }

    void Frames(int n) { Game.GetEngine().RunFrames(n); }

    // A screen point (pixels) over empty map: nothing but the catcher answers there.
    std::optional<glm::vec2> EmptyScreenPoint() const {
        const OrthographicCamera& cam = CameraBehaviour::Main()->Camera();
        glm::vec2 screen = glm::vec2(Backend->ScreenSize());
        for (float fy = 0.2f; fy < 0.8f; fy += 0.05f) {
            for (float fx = 0.2f; fx < 0.8f; fx += 0.05f) {
                glm::vec2 p{screen.x * fx, screen.y * fy};
                glm::vec3 world = cam.ScreenToWorldPoint({p, 10.0f});
                if (Physics2D::OverlapPoint(glm::vec2(world), ~(1u << 6)).empty()) {
                    return p;
                }
            }
        }
        return std::nullopt;
    }

    void Pointer(PlatformEventType type, int id, glm::vec2 at) { PushPointer(*Backend, type, id, at); }

    // The city of that id on the map, or null while the map has none.
    static CCity* FindCity(int uniqueId) {
        for (CCity* city : CCity::GetAllComponents()) {
            if (city->UniqueID == uniqueId) {
                return city;
            }
        }
        return nullptr;
    }
    // Where a point of the map is on the screen now.
    static glm::vec2 ScreenOf(const glm::vec3& world) {
        return glm::vec2(CameraBehaviour::Main()->Camera().WorldToScreenPoint(world));
    }
    static glm::vec2 ScreenOfCity(int uniqueId) {
        CCity* city = FindCity(uniqueId);
        EXPECT_NE(city, nullptr) << "no city " << uniqueId;
        return city ? ScreenOf(city->GetTransform().Position()) : glm::vec2(0.0f);
    }

    // One finger pressed at the first point, moved through the others in steps of a frame, and
    // lifted where it last moved or, given liftAt, there without a move before it; a frame after
    // each event, as a player's finger sends them.
    void Drag(std::initializer_list<glm::vec2> through, std::optional<glm::vec2> liftAt = std::nullopt) {
        constexpr int finger = 100;
        Pointer(PlatformEventType::PointerDown, finger, *through.begin());
        Frames(1);
        for (const glm::vec2 at : DragPath::Moves(through)) {
            Pointer(PlatformEventType::PointerMove, finger, at);
            Frames(1);
        }
        Pointer(PlatformEventType::PointerUp, finger, liftAt.value_or(*(through.end() - 1)));
        Frames(1);
    }
    // A tap: press and lift at one point, a frame each.
    void Tap(glm::vec2 at) {
        constexpr int finger = 101;
        Pointer(PlatformEventType::PointerDown, finger, at);
        Frames(1);
        Pointer(PlatformEventType::PointerUp, finger, at);
        Frames(1);
    }

    HeadlessBackend* Backend = nullptr; // before the game: set while it is made
    GameStartup Game;

private:
    static std::unique_ptr<HeadlessBackend>
    MakeBackend(HeadlessBackend*& observed, glm::ivec2 screen = {1080, 1920}, bool keepFrames = false) {
        auto backend = std::make_unique<HeadlessBackend>(screen);
        backend->SetKeepsFrames(keepFrames);
        observed = backend.get();
        return backend;
    }
};

// A fresh data folder for each test, removed after it.
class E2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        dataDir =
            fs::temp_directory_path() / ("wayfare-e2e-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override {
        fs::remove_all(dataDir);
        Log::SetStderr(true);
    }

    // The continent record a finished run left in the store of a data folder (read with no run
    // alive on it).
    static std::unique_ptr<ContinentSaveData> StoredRecord(const fs::path& folder) {
        SqliteKeyValueStore stored(folder);
        auto record = std::make_unique<ContinentSaveData>();
        JsonRecord::FromText(stored.GetString(MData::ContinentKey(0), ""), *record);
        return record;
    }
    std::unique_ptr<ContinentSaveData> StoredRecord() const { return StoredRecord(dataDir); }

    fs::path dataDir;
};

} // namespace wf::test
