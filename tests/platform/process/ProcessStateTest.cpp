/*
 * Exercises process-wide state that must return to its starting point within one running process.
 * Resets registered by name run in registration order when ResetAll is called, and singletons are
 * made on first Get and then either dropped by that pass or kept through it. The registry and the
 * static counters outlive each test, so the expectations are relative to a count taken beforehand
 * or rely on a type that only one test uses.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/ProcessSingleton.h"
#include "platform/process/ResetRegistry.h"

namespace canopy {
namespace {

// What the resets below saw, in order.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// The reset is registered by the static's initialiser, so only the first call adds it, however
// often the counter is read.
int& LazyCounter() {
    static int counter = 5;
    static const bool registered = ResetRegistry::Add("lazy", [] {
        Seen().push_back("lazy");
        counter = 5;
    });
    (void)registered;
    return counter;
}

TEST(ResetRegistry, RunsEveryResetInOrderWithThoseRegisteredMeanwhile) {
    Seen().clear();
    const std::size_t before = ResetRegistry::Count();
    ResetRegistry::Add("first", [] {
        Seen().push_back("first");
        LazyCounter() = 9;  // the first use of a static registers its reset during the pass
    });
    ResetRegistry::Add("second", [] { Seen().push_back("second"); });
    ASSERT_EQ(ResetRegistry::Count(), before + 2);
    EXPECT_EQ(ResetRegistry::NameAt(before), "first");

    ResetRegistry::ResetAll();
    // The counter goes 5, 9, then back to 5: "lazy" joins the list behind "second" while "first"
    // is running, and the same pass still reaches it.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"first", "second", "lazy"}));
    EXPECT_EQ(LazyCounter(), 5) << "the reset registered during the pass ran in it";

    Seen().clear();
    LazyCounter() = 7;
    ResetRegistry::ResetAll();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"first", "second", "lazy"})) << "each once a pass";
    EXPECT_EQ(LazyCounter(), 5);
}

// Both derived services add to this one count, because the static belongs to the base.
struct Counted {
    static inline std::atomic<int> made{0};
    Counted() { ++made; }
    int value = 0;
};
struct KeptService : Counted {};
struct FreshService : Counted {};

TEST(ProcessSingleton, AFreshInstanceIsDroppedByTheResetAndAKeptOneStays) {
    FreshService& fresh = ProcessSingleton<FreshService>::Get();
    KeptService& kept = ProcessSingleton<KeptService, SingletonReset::Kept>::Get();
    EXPECT_EQ(&ProcessSingleton<FreshService>::Get(), &fresh);
    const int madeBefore = Counted::made;
    kept.value = 3;
    fresh.value = 3;

    ResetRegistry::ResetAll();
    // This has to precede the next Get, which would make a new instance.
    EXPECT_EQ(ProcessSingleton<FreshService>::IfMade(), nullptr);
    EXPECT_EQ(ProcessSingleton<FreshService>::Get().value, 0) << "a new one, as a program start finds it";
    EXPECT_EQ((&ProcessSingleton<KeptService, SingletonReset::Kept>::Get()), &kept);
    EXPECT_EQ(kept.value, 3);
    EXPECT_EQ(Counted::made, madeBefore + 1);
}

struct Flaky {
    static inline int attempts = 0;
    static Flaky* Make() {
        if (++attempts == 1) {
            throw std::runtime_error("not yet");
        }
        return new Flaky();
    }
};

TEST(ProcessSingleton, AMakeThatThrowsKeepsNothingAndTheNextUseTriesAgain) {
    using Shared = ProcessSingleton<Flaky, SingletonReset::Kept, &Flaky::Make>;
    EXPECT_THROW(Shared::Get(), std::runtime_error);
    EXPECT_EQ(Shared::IfMade(), nullptr);
    Flaky& made = Shared::Get();
    EXPECT_EQ(&Shared::Get(), &made);
    // One attempt threw and one succeeded; the last Get reused the instance.
    EXPECT_EQ(Flaky::attempts, 2);
}

struct Slow {
    static inline std::atomic<int> made{0};
    // Counting before the sleep holds construction open, so overlapping first uses would show up
    // as extra instances.
    Slow() {
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

TEST(ProcessSingleton, FirstUsesFromSeveralThreadsAtOnceMakeOne) {
    std::vector<std::thread> threads;
    std::vector<Slow*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes only its own element and the vector never grows, so no lock is needed
        // before the joins.
        threads.emplace_back([&seen, i] { seen[i] = &ProcessSingleton<Slow, SingletonReset::Kept>::Get(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(Slow::made, 1);
    for (Slow* s : seen) {
        EXPECT_EQ(s, seen.front());
    }
}

}  // namespace
}  // namespace canopy
