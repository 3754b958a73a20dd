// canopy-duel playing replays: the runs recorded in a window end as they did, a change of the
// frames' timing is found at the duel it reaches, recording changes nothing of play, and a file that
// is not a sound replay ends the program with a message and status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/replay/ReplayFile.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;  // standard output and error together
};

Outcome Play(const std::string& args) {
    const std::string command =
        "env -u DISPLAY ALSOFT_DRIVERS=null " + std::string(CANOPY_DUEL) + " " + args + " 2>&1";
    Outcome o;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "popen";
        return o;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        o.out.append(buffer.data(), n);
    }
    const int raw = pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("replay-run-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    [[nodiscard]] std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(ReplayRun, RunsRecordedInAWindowEndAsRecorded) {
    int runs = 0;
    for (const auto& entry : fs::directory_iterator(CANOPY_REPLAY_RUNS)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++runs;
        const Outcome o = Play("--headless --replay " + entry.path().string() + " --verify");
        EXPECT_EQ(o.status, 0) << o.out;
        EXPECT_NE(o.out.find("verified: every digest matches"), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("played   "), std::string::npos) << o.out;
    }
    EXPECT_GT(runs, 0);  // the folder is read (an empty one would prove nothing)
}

// The frames of the second duel run 5 % longer: the first duel still ends as recorded, the second
// is named as the first that differs.
TEST_F(ReplayRun, AChangeOfTimingIsFoundAtItsDuel) {
    std::string error;
    auto replay = ReadReplayFile(std::string(CANOPY_REPLAY_RUNS) + "/win-head-shots.cdr", error);
    ASSERT_TRUE(replay) << error;
    ASSERT_GE(replay->digests.size(), 2u);
    for (int i = replay->digests[0].frame + 1; i <= replay->digests[1].frame; ++i) {
        replay->frames[static_cast<std::size_t>(i)].dt *= 1.05f;
    }
    ASSERT_TRUE(WriteReplayFile(Path("slower.cdr"), *replay, error)) << error;
    const Outcome o = Play("--headless --replay " + Path("slower.cdr") + " --verify");
    EXPECT_EQ(o.status, 4) << o.out;
    EXPECT_NE(o.out.find("replay: duel 2 differs"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("duel 1: level 1 won"), std::string::npos) << o.out;
    // Without --verify the difference is told, and is no failure.
    EXPECT_EQ(Play("--headless --replay " + Path("slower.cdr")).status, 0);
}

TEST_F(ReplayRun, RecordingChangesNothingOfPlayAndPlaysBackTheSame) {
    const Outcome plain = Play("--headless --seed 3 --levels 2");
    const Outcome recorded = Play("--headless --seed 3 --levels 2 --record " + Path("bot.cdr"));
    ASSERT_EQ(plain.status, 0) << plain.out;
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    const std::string line = "replay: ";
    const auto at = recorded.out.find(line);
    ASSERT_NE(at, std::string::npos) << recorded.out;
    EXPECT_EQ(recorded.out.substr(0, at), plain.out.substr(0, at));
    const Outcome played = Play("--headless --replay " + Path("bot.cdr") + " --verify");
    EXPECT_EQ(played.status, 0) << played.out;
    // The duels' lines are those of the run recorded.
    const auto duels = [](const std::string& out) {
        std::string lines;
        std::size_t from = 0;
        while ((from = out.find("\nlevel ", from)) != std::string::npos) {
            const auto end = out.find('\n', from + 1);
            lines += out.substr(from, end - from);
            from = end;
        }
        return lines;
    };
    EXPECT_FALSE(duels(plain.out).empty());
    EXPECT_EQ(duels(played.out), duels(plain.out));
}

// A replay's game time is the sum of its frames' times, which in a window are what the display took,
// not 1/60 s each: the frames of a kept run are made 1.5 times longer, and the summary says so.
TEST_F(ReplayRun, GameTimeIsTheSumOfTheRecordedFrameTimes) {
    std::string error;
    auto replay = ReadReplayFile(std::string(CANOPY_REPLAY_RUNS) + "/loss-after-cancel-and-pause.cdr", error);
    ASSERT_TRUE(replay) << error;
    double seconds = 0;
    for (ReplayFrame& f : replay->frames) {
        f.dt = QuantizeFrameTime(f.dt * 1.5f);
        seconds += static_cast<double>(f.dt);
    }
    ASSERT_TRUE(WriteReplayFile(Path("slow.cdr"), *replay, error)) << error;
    const Outcome o = Play("--headless --replay " + Path("slow.cdr"));
    ASSERT_EQ(o.status, 0) << o.out;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%zu frames (%.1f s of game time)", replay->frames.size(),
                  seconds);
    EXPECT_NE(o.out.find(expected), std::string::npos) << expected << "\n" << o.out;
}

TEST_F(ReplayRun, AFileThatIsNoReplayIsRefusedWithStatus2) {
    std::string error;
    auto replay = ReadReplayFile(std::string(CANOPY_REPLAY_RUNS) + "/boss-level-10.cdr", error);
    ASSERT_TRUE(replay) << error;
    const std::string good = EncodeReplay(*replay);
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"text.cdr", "level 1 won\n", "not a replay of this game"},
        {"cut.cdr", good.substr(0, good.size() / 2), "damaged"},
        {"empty.cdr", "", "not a replay of this game"},
    };
    for (const Case& c : cases) {
        std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
        const Outcome o = Play("--headless --replay " + Path(c.name) + " --verify");
        EXPECT_EQ(o.status, 2) << c.name << ": " << o.out;
        EXPECT_NE(o.out.find("--replay: " + Path(c.name) + ": " + c.said), std::string::npos) << o.out;
    }
    const Outcome missing = Play("--headless --replay " + Path("none.cdr"));
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_EQ(Play("--headless --verify").status, 2);  // --verify needs a replay
}

}  // namespace
}  // namespace canopy
