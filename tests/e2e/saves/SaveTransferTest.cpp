// Saves a player carries and gets back, on the real SQLite store and through the game's own start.
#include "game/app/SaveTransfer.h"

#include "e2e/GameRun.h"
#include "game/data/SaveCode.h"
#include "platform/store/StoreBackups.h"
#include "support/KilledChild.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace wf::test {
namespace {

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates, so each call leaves exactly this text in the file, whatever was there before.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class SaveTransferTest : public E2eTest {
protected:
    // The shipped content, read as the command line reads it.
    static const GameContent& Content() {
        // Read once, on first use, then shared by the tests that run in this process.
        static const GameContent content = GameContent::Read(SourceDir() / "content");
        return content;
    }

    // A store in the folder holding the shipped map's new record at this level and money.
    static std::string WriteSave(const fs::path& folder, int level, double money) {
        // Returns the record's text so that a test can later compare it with what a store or a
        // backup holds.
        std::unique_ptr<ContinentSaveData> record = SaveTransfer::FreshRecord(Content());
        record->Level = level;
        record->Money = money;
        const std::string text = JsonRecord::ToText(*record);
        SqliteKeyValueStore store(folder);
        store.SetString(MData::ContinentKey(0), text);
        // A second value beside the record, equal to the level. A test that checks both can tell a
        // whole save from a mix of two.
        store.SetInt("Keys", level);
        // The write has to be finished before returning, because callers go on to read the file's
        // bytes, export it or fork.
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(store.WaitForWrites());
        return text;
    }

    // Exports the folder's save as a code and returns the code's text. A failed export is reported
    // with EXPECT, since ASSERT cannot be used in a function that returns a value.
    static std::string CodeFile(const fs::path& folder, const fs::path& file) {
        const SaveToolResult exported = SaveTransfer::ExportToFile(folder, Content(), file);
        EXPECT_EQ(exported.ExitCode, 0) << exported.Message;
        return FileBytes(file);
    }

    // The player's folder, and the other device's, where the code is made.
    void SetUp() override {
        E2eTest::SetUp();
        home = dataDir / "home";
        away = dataDir / "away";
        fs::create_directories(home);
        fs::create_directories(away);
    }
    fs::path home;
    fs::path away;
};

TEST_F(SaveTransferTest, ARefusedCodeLeavesTheStoreFileByteForByteAndAGoodOneKeepsABackupFirst) {
    const std::string carried = WriteSave(away, 6, 98765.0);
    const std::string code = CodeFile(away, dataDir / "code.txt");
    const std::string kept = WriteSave(home, 2, 300.0);
    // The whole file is compared, not just its values, so a refused import that rewrote the same
    // save would show as well.
    const std::string before = FileBytes(home / SqliteKeyValueStore::FileName);

    // The second case swaps the character at index 40 for 'x', or for 'y' if it already is 'x', so
    // it differs for certain while the length stays the same. The third replaces the first three
    // characters with "WF9".
    const std::string cases[][2] = {
        {"cut in half", code.substr(0, code.size() / 2)},
        {"one byte changed", code.substr(0, 40) + (code[40] == 'x' ? "y" : "x") + code.substr(41)},
        {"from a newer game", "WF9" + code.substr(3)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        WriteText(dataDir / "bad.txt", text);
        const SaveToolResult refused = SaveTransfer::ImportFromFile(home, Content(), dataDir / "bad.txt");
        EXPECT_EQ(refused.ExitCode, 2);
        EXPECT_NE(refused.Message.find("nothing was changed"), std::string::npos) << refused.Message;
        EXPECT_EQ(FileBytes(home / SqliteKeyValueStore::FileName), before);
        // A refusal has to come before the backup is taken, so not even the backup folder may
        // appear.
        EXPECT_FALSE(fs::exists(home / StoreBackups::FolderName));
    }

    const SaveToolResult imported = SaveTransfer::ImportFromFile(home, Content(), dataDir / "code.txt");
    ASSERT_EQ(imported.ExitCode, 0) << imported.Message;
    // Messages count levels from 1 while the record counts from 0: the stored 6 reads as Level 7
    // and the replaced 2 as Level 3. Money is shortened, 98765 to 98.77k.
    EXPECT_NE(imported.Message.find("Level 7, money 98.77k"), std::string::npos) << imported.Message;
    EXPECT_NE(imported.Message.find("replaces Level 3, money 300"), std::string::npos) << imported.Message;
    {
        SqliteKeyValueStore store(home);
        EXPECT_EQ(store.GetString(MData::ContinentKey(0), ""), carried);
        EXPECT_EQ(store.GetInt("Keys", 0), 6);
    }
    const std::vector<BackupFile> backups = StoreBackups(home, false).List();
    // The three refusals left no backup, so the only one comes from the good import and must hold
    // the record it replaced.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(StoreBackups::ReadText(backups[0].Path, MData::ContinentKey(0)), kept);
}

TEST_F(SaveTransferTest, AKillDuringAnImportLeavesTheOldSaveOrTheNewOneWhole) {
    const std::string carried = WriteSave(away, 8, 5000.0);
    ASSERT_FALSE(CodeFile(away, dataDir / "code.txt").empty());
    const std::string kept = WriteSave(home, 1, 100.0);

    // A fresh seed gives other delays on each run; the trace prints it with a failure, so the same
    // delays can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each round: the old save back in place, a child imports, and dies at a random moment of it.
    bool sawOld = false;
    bool sawNew = false;
    for (int round = 0; round < 10; ++round) {
        // An earlier round may have completed its import, so the old save is written again. The
        // backups of earlier rounds are not cleared here.
        WriteSave(home, 1, 100.0);
        // The stores opened by WriteSave and by the previous round's check are out of scope here;
        // an open SQLite connection must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetStderr(false);
            // _exit ends the child without running destructors or the test framework's own exit
            // path, and hands the import's result to the parent as the exit status.
            _exit(SaveTransfer::ImportFromFile(home, Content(), dataDir / "code.txt").ExitCode);
        }
        // The delay is 0 to 30 ms, so the kill may fall before, during or after the import.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone before its store is opened. A child that finished
        // before the kill shows up as exited, which passes only with code 0; a refused import
        // would fail here.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

        SqliteKeyValueStore store(home);
        // The store must open as it is: a database set aside as damaged would also count as a
        // loss.
        ASSERT_EQ(store.OpenError(), "");
        ASSERT_TRUE(store.MovedAsideTo().empty());
        const std::string record = store.GetString(MData::ContinentKey(0), "");
        // Record and "Keys" must come from the same save, 1 with the old record or 8 with the
        // carried one. One old and one new value fails both tests.
        const bool old = record == kept && store.GetInt("Keys", -1) == 1;
        const bool imported = record == carried && store.GetInt("Keys", -1) == 8;
        EXPECT_TRUE(old || imported) << "round " << round << ": " << record;
        sawOld = sawOld || old;
        sawNew = sawNew || imported;
        // A kill while a backup is being written must not leave a broken file among those listed.
        for (const BackupFile& backup : StoreBackups(home, false).List()) {
            std::string why;
            EXPECT_TRUE(StoreBackups::IsGood(backup.Path, why)) << backup.Path << ": " << why;
        }
    }
    // Which outcomes occur depends on timing, so they are noted in the results and not asserted.
    RecordProperty("kills that left the old save", sawOld ? "some" : "none");
    RecordProperty("kills that left the imported save", sawNew ? "some" : "none");
}

TEST_F(SaveTransferTest, ADamagedStoreAtStartRestoresTheNewestGoodBackupWhenSwitchedOn) {
    for (const bool switchedOn : {true, false}) {
        SCOPED_TRACE(switchedOn ? "backups on" : "backups off");
        const fs::path folder = dataDir / (switchedOn ? "on" : "off");
        const fs::path content = dataDir / (switchedOn ? "content-on" : "content-off");
        fs::create_directories(folder);
        fs::copy(SourceDir() / "content", content, fs::copy_options::recursive);
        if (!switchedOn) {
            std::string core = FileBytes(content / "config" / "CoreConfig.json");
            // The 22 characters are the length of the text searched for. If the setting is
            // missing, find returns npos and replace throws, so the case cannot run with backups
            // still on.
            core.replace(core.find("\"RollingBackups\": true"), 22, "\"RollingBackups\": false");
            WriteText(content / "config" / "CoreConfig.json", core);
        }
        WriteSave(folder, 1, 10.0);
        std::string error;
        StoreBackups backups(folder, false);
        // Two backups of different ages, stored level 1 from two hours ago and level 4 from one
        // hour ago, so the level found after the start tells which was chosen.
        ASSERT_TRUE(backups.Take(std::time(nullptr) - 7200, error)) << error;
        const std::string good = WriteSave(folder, 4, 4321.0);
        ASSERT_TRUE(backups.Take(std::time(nullptr) - 3600, error)) << error;
        // Has no SQLite header, so the file cannot be opened as a database.
        const std::string garbage(8192, 'z');
        WriteText(folder / SqliteKeyValueStore::FileName, garbage);

        LogCapture log;
        {
            GameRun run(folder, content);
            ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
            run.Frames(30);
        }
        const std::unique_ptr<ContinentSaveData> record = StoredRecord(folder);
        if (switchedOn) {
            EXPECT_TRUE(log.Contains("restored the backup")) << "no restore in the log";
            EXPECT_TRUE(log.Contains("Level 5, money 4.32k, 1 of 5 countries open"));
            EXPECT_EQ(record->Level, 4);
            // The game runs 30 frames after the restore, so money may have grown beyond the
            // backup's 4321.
            EXPECT_GE(record->Money, 4321.0);
        } else {
            EXPECT_TRUE(log.Contains("can be restored: quit and start with --restore-backup"));
            // Level 0 is neither backup's level (1 or 4), so the game started afresh and only
            // pointed to the backup in the log.
            EXPECT_EQ(record->Level, 0);
        }
        // The damaged file is kept aside, byte for byte.
        int keptAside = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // rfind with position 0 matches only at the start of the name; the extension check
            // leaves out other files with that prefix.
            if (entry.path().filename().string().rfind("prefs.corrupt-", 0) == 0 &&
                entry.path().extension() == ".sqlite") {
                EXPECT_EQ(FileBytes(entry.path()), garbage);
                ++keptAside;
            }
        }
        EXPECT_EQ(keptAside, 1);
    }
}

} // namespace
} // namespace wf::test
