// A disk that fills while the game runs: the game plays on and says so, tries the save again, and
// at quit tries once more and says plainly what was not saved.
#include "GameRun.h"
#include "framework/core/Manager.h"
#include "game/data/MData.h"
#include "platform/store/DataFolder.h"
#include "support/FaultyVfs.h"

namespace wf::test {
namespace {

using SaveFailureTest = E2eTest;

TEST_F(SaveFailureTest, ADiskThatFillsDuringPlayIsToldTriedAgainAndTheQuitSaysWhatWasNotSaved) {
    FaultyVfs vfs;
    double savedMoney = 0.0;
    {
        LogCapture log;
        GameRun run(dataDir);
        ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
        run.Frames(600);
        MData* data = Managers::Resolve<MData>();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(PlayerStore::Get().WaitForWrites());
        savedMoney = data->CCData.Money;
        EXPECT_EQ(data->SaveTrouble.Value(), "");

        vfs.Arm(FaultyVfs::Fault::DiskFull);
        data->CCData.Money += 1234.0;
        data->SaveContinentData();
        // The store's writer thread answers in its own time: wait for it, then let a frame hear it.
        EXPECT_FALSE(PlayerStore::Get().WaitForWrites()) << "the full disk refuses the save";
        run.Frames(10);
        EXPECT_NE(data->SaveTrouble.Value().find("database or disk is full"), std::string::npos)
            << data->SaveTrouble.Value();
        run.Frames(int(MData::SaveRetrySeconds * 60) * 2 + 10); // two tries more, still full
        EXPECT_FALSE(data->SaveTrouble.Value().empty());

        EXPECT_FALSE(run.Game.Stop()) << "the quit's last try fails too";
        const std::string& unsaved = run.Game.Unsaved();
        EXPECT_NE(unsaved.find("were not saved to " + Quoted(dataDir / SqliteKeyValueStore::FileName)),
                  std::string::npos)
            << unsaved;
        EXPECT_NE(unsaved.find("CD[0]"), std::string::npos) << unsaved;
        EXPECT_NE(unsaved.find("(database or disk is full)"), std::string::npos) << unsaved;
        vfs.Arm(FaultyVfs::Fault::None);
    }
    EXPECT_EQ(StoredRecord()->Money, savedMoney) << "the save holds the last save that worked";

    // With room again, the next run saves as ever.
    {
        GameRun run(dataDir);
        ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
        run.Frames(120);
        EXPECT_EQ(Managers::Resolve<MData>()->SaveTrouble.Value(), "");
    }
}

} // namespace
} // namespace wf::test
