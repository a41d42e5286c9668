// The whole game's sounds and vibrations, headless: both managers register on the shipped content
// (and a headless run opens no audio device), and a clip file that is missing or broken stops the
// start naming the record, the field and the file, with the player's saved game left as it was.
#include "GameRun.h"
#include "game/services/sound/MSound.h"
#include "game/services/vibration/MVibrations.h"

#include <fstream>

namespace wf::test {
namespace {

class GameSoundTest : public E2eTest {
protected:
    // A played first start on the data folder, whose player then switched sound off.
    void PlayAFirstStart() {
        GameRun run(dataDir);
        EXPECT_TRUE(run.Game.Ok()) << run.Game.Error();
        run.Frames(GameRun::Settled);
        EXPECT_NE(Managers::Resolve<MSound>(), nullptr);
        EXPECT_NE(Managers::Resolve<MVibrations>(), nullptr);
        EXPECT_NE(Managers::Resolve<IVibration>(), nullptr);
        Managers::Resolve<MData>()->SoundEnabled.SetValue(false);
    }
    std::string StoredRecordText() {
        SqliteKeyValueStore saved(dataDir);
        return saved.GetString("CD[0]", "<absent>");
    }
};

TEST_F(GameSoundTest, AMissingOrBrokenClipStopsTheStartNamingItAndLosesNothing) {
    PlayAFirstStart();
    const std::string record = StoredRecordText();
    ASSERT_NE(record, "<absent>");
    struct Case {
        const char* What;
        void (*Break)(const fs::path& sounds);
        std::vector<std::string> Named;
    };
    const Case cases[] = {
        {"missing",
         [](const fs::path& s) { fs::remove(s / "ui_button_click.wav"); },
         {"SoundsConfig.json: Sounds.UIButtonClick.Clip: unknown audio clip \"ui_button_click\""}},
        {"broken",
         [](const fs::path& s) { std::ofstream(s / "music_default.wav") << "not a sound"; },
         {"music_default.wav: expected a RIFF WAVE file", "Music.DefaultMusic.Clip"}},
    };
    for (const Case& c : cases) {
        const fs::path content = dataDir.parent_path() / (dataDir.filename().string() + "_content_" + c.What);
        fs::remove_all(content);
        fs::copy(SourceDir() / "content", content, fs::copy_options::recursive);
        c.Break(content / "sounds");
        {
            GameRun run(dataDir, content);
            EXPECT_FALSE(run.Game.Ok()) << c.What;
            for (const std::string& named : c.Named) {
                EXPECT_NE(run.Game.Error().find(named), std::string::npos)
                    << c.What << ": " << run.Game.Error();
            }
        }
        fs::remove_all(content);
        EXPECT_EQ(StoredRecordText(), record) << c.What;
        SqliteKeyValueStore saved(dataDir);
        EXPECT_EQ(saved.GetInt("SoundEnabled", -1), 0) << c.What;
    }
}

} // namespace
} // namespace wf::test
