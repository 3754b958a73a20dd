// What a duel's moments leave in the player's progress file: each is in the file the moment its
// call returns, so a game killed right after loses none of it, and the end of a duel puts the run on
// the disk itself.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "game/duel/DuelScoring.h"
#include "game/flow/LocalData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "testing/PrefsFixture.h"
#include "testing/SyncCountingVfs.h"

namespace canopy {
namespace {

using testing::PrefsTest;

struct Progress {
    int level;
    int score;
    int best;
    int headRun;
};

Progress Stored() {
    LocalData& data = LocalData::instance();
    return {data.GetAchieveLevel(), data.GetScore(), data.GetMaxScore(), data.GetShootHeadNum()};
}

// A child process plays the moments on the file, says so, and is killed with nothing closed.
TEST_F(PrefsTest, AGameKilledRightAfterAMomentOfTheDuelKeepsIt) {
    struct Case {
        const char* name;
        std::function<void(DuelScoring&)> play;
        Progress expected;
    };
    const Case cases[] = {
        {"two hits",
         [](DuelScoring& s) {
             s.StoreHit(4);
             s.StoreHit(6);
         },
         {3, 10, 10, 2}},
        {"a hit, then the level won",
         [](DuelScoring& s) {
             s.StoreHit(4);
             DuelScoring::StoreWin(4, 3);
         },
         {4, 4, 4, 3}},
        {"a hit, then the run lost",
         [](DuelScoring& s) {
             s.StoreHit(4);
             s.LoseRun();
         },
         {3, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(std::string(c.name) + ".sqlite");
        PlayerPrefs::Open(path);
        LocalData::instance().PutAchieveLevel(3);
        LocalData::instance().SetShootHeadNum(2);
        PlayerPrefs::Close();  // an SQLite connection must not cross a fork

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(fds[0]);
            PlayerPrefs::Open(path);
            DuelScoring scoring;
            c.play(scoring);
            const char done = 1;
            if (write(fds[1], &done, 1) != 1)
                _exit(4);
            for (;;) pause();
        }
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char done = 0;
        const bool told = poll(&ready, 1, 10000) == 1 && read(fds[0], &done, 1) == 1;
        close(fds[0]);
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(told) << "the child did not finish its moments";

        PlayerPrefs::Open(path);
        const Progress found = Stored();
        EXPECT_EQ(found.level, c.expected.level);
        EXPECT_EQ(found.score, c.expected.score);
        EXPECT_EQ(found.best, c.expected.best);
        EXPECT_EQ(found.headRun, c.expected.headRun);
        PlayerPrefs::Close();
    }
}

// A hit is committed without waiting for the disk; the end of a duel, won or lost, syncs the file's
// log, so a power cut after it loses nothing.
TEST_F(PrefsTest, TheEndOfADuelPutsTheRunOnTheDisk) {
    testing::SyncCountingVfs vfs;
    PlayerPrefs::Open(File("progress.sqlite"));
    ASSERT_TRUE(PlayerPrefs::IsPersistent());
    DuelScoring scoring;
    int log = vfs.logSyncs();
    scoring.StoreHit(2);
    scoring.StoreHit(3);
    EXPECT_EQ(vfs.logSyncs(), log) << "a hit waited for the disk";
    DuelScoring::StoreWin(2, 1);
    EXPECT_EQ(vfs.logSyncs(), log + 1) << "the won level was not synced";
    log = vfs.logSyncs();
    scoring.StoreHit(2);
    scoring.LoseRun();
    EXPECT_EQ(vfs.logSyncs(), log + 1) << "the lost run was not synced";
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace canopy
