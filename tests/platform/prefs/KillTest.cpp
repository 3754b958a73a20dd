#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "platform/prefs/PlayerPrefs.h"
#include "testing/PrefsFixture.h"

namespace canopy {
namespace {

using testing::PrefsTest;

// Writes go round these keys; even ones hold integers, odd ones texts, so both kinds are killed
// mid-write.
constexpr int kKeys = 16;

std::string KeyOf(std::int64_t step) {
    return "key" + std::to_string(step % kKeys);
}
bool IsTextKey(std::int64_t step) {
    return step % kKeys % 2 == 1;
}
// Texts of varying length, so a kill can land in the middle of pages of different sizes.
std::string TextOf(std::int64_t step) {
    return std::to_string(step) + std::string(static_cast<std::size_t>(step % 700), 'x');
}

// The keys one step writes: its key alone, or, in a batch of `grouped` writes, that many keys named
// after it, all with the step's value.
std::vector<std::string> KeysOf(std::int64_t step, int grouped) {
    if (grouped == 1)
        return {KeyOf(step)};
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(grouped));
    for (int i = 0; i < grouped; ++i) keys.push_back(KeyOf(step) + "/" + std::to_string(i));
    return keys;
}

// Child: writes step after step from `first`, telling the parent each step whose setter (or whose
// batch) returned.
[[noreturn]] void WriteForever(const std::string& path, std::int64_t first, int grouped, int ackFd) {
    PlayerPrefs::Open(path);
    if (!PlayerPrefs::IsPersistent())
        _exit(3);
    for (std::int64_t step = first;; ++step) {
        {
            std::optional<PlayerPrefs::Batch> batch;
            if (grouped > 1)
                batch.emplace();
            for (const std::string& key : KeysOf(step, grouped)) {
                if (IsTextKey(step)) {
                    PlayerPrefs::SetString(key, TextOf(step));
                } else {
                    PlayerPrefs::SetInt(key, static_cast<int>(step));
                }
            }
        }
        if (write(ackFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step))
            _exit(4);
    }
}

// The step whose value `key` holds, or -1.
std::int64_t Found(const std::string& key, bool text) {
    if (!text)
        return PlayerPrefs::GetInt(key, -1);
    const std::string value = PlayerPrefs::GetString(key);
    return value.empty() ? -1 : std::stoll(value);
}

class KillTest : public PrefsTest, public ::testing::WithParamInterface<int> {};

// Each round kills a writer at a random point; every write it acknowledged, in this round or an
// earlier one, must be in the store afterwards. The one step that may have committed without its
// acknowledgement getting out is allowed to be there too, and when its writes were a batch, all of
// them or none.
TEST_P(KillTest, KilledWriterLosesNoAcknowledgedValue) {
    const int grouped = GetParam();
    const std::string path = File("killed.sqlite");
    std::mt19937 rng(20240611u);
    std::map<std::string, std::int64_t> acked;  // key -> last acknowledged step
    std::int64_t next = 0;
    int roundsWithWrites = 0;

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayerPrefs::Close();  // an SQLite connection must not cross a fork
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::int64_t first = next;
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(fds[0]);
            WriteForever(path, first, grouped, fds[1]);
        }
        close(fds[1]);

        // Wait for a random number of acknowledgements (none: kill it while it may still be opening),
        // then a random moment more, then kill.
        const int waitFor = std::uniform_int_distribution<int>(0, 40)(rng);
        std::vector<std::int64_t> steps;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (static_cast<int>(steps.size()) < waitFor && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0)
                continue;
            std::int64_t step = 0;
            if (read(fds[0], &step, sizeof step) != static_cast<ssize_t>(sizeof step))
                break;
            steps.push_back(step);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, exit code " << WEXITSTATUS(status);
        // Acknowledgements already in the pipe were given before the kill; they count too.
        std::int64_t step = 0;
        while (read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) steps.push_back(step);
        close(fds[0]);

        for (std::size_t i = 0; i < steps.size(); ++i)
            ASSERT_EQ(steps[i], first + static_cast<std::int64_t>(i));
        for (std::int64_t s : steps) {
            for (const std::string& key : KeysOf(s, grouped)) acked[key] = s;
        }
        const std::int64_t unacked = first + static_cast<std::int64_t>(steps.size());
        if (!steps.empty())
            ++roundsWithWrites;
        next = unacked + 1;

        LogCapture log;
        PlayerPrefs::Open(path);
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the killed store must open cleanly";
        int inFlightKeys = 0;
        for (const std::string& key : KeysOf(unacked, grouped)) {
            inFlightKeys += Found(key, IsTextKey(unacked)) == unacked ? 1 : 0;
        }
        EXPECT_TRUE(inFlightKeys == 0 || inFlightKeys == grouped)
            << "step " << unacked << " was killed part-way and left " << inFlightKeys << " of its " << grouped
            << " writes";
        for (const auto& [key, last] : acked) {
            const std::int64_t found = Found(key, IsTextKey(last));
            const bool inFlight = found == unacked && inFlightKeys > 0;
            EXPECT_TRUE(found == last || inFlight) << key << ": acknowledged " << last << ", found " << found;
            if (IsTextKey(last) && found == last) {
                EXPECT_EQ(PlayerPrefs::GetString(key), TextOf(last));
            }
        }
        if (inFlightKeys > 0) {
            for (const std::string& key : KeysOf(unacked, grouped))
                acked[key] = unacked;  // later rounds keep it
        }
    }
    PlayerPrefs::Close();
    // Most rounds must have killed a writer that had written something, or the test proved little.
    EXPECT_GT(roundsWithWrites, 30);
}

INSTANTIATE_TEST_SUITE_P(SingleWritesAndBatches, KillTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param == 1 ? std::string("EachWriteAlone")
                                                     : "InBatchesOf" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace canopy
