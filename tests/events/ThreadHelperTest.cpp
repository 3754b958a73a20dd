/*
 * Exercises the hand-over of calls from other code and other threads to the main thread, which
 * runs them during a frame. A helper has to live through one Tick before the static
 * RunInMainThread reaches it, which is why the tests tick once right after StartHelper. Posted
 * calls capture test locals by reference, so they must have run before those locals go out of
 * scope. The later tests cover a helper's lifetime: a duplicate, a scene load, and destruction
 * while another thread holds a Lease.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "events/ThreadHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using ThreadHelperTest = testing::EngineTest;

ThreadHelper& StartHelper(testing::EngineTest& test, const char* name = "ThreadHelper") {
    (void)test;
    return GameObject::Create(name).AddComponent<ThreadHelper>();
}

TEST_F(ThreadHelperTest, PostsBeforeAnyHelperStartedAreDropped) {
    int calls = 0;
    ThreadHelper::RunInMainThread([&] { ++calls; });
    StartHelper(*this);
    ThreadHelper::RunInMainThread([&] { ++calls; });  // before its first frame: not live yet
    Tick();
    // The first post made to a live helper. The final count of 1 shows that the two earlier ones
    // were dropped and not merely delayed.
    ThreadHelper::RunInMainThread([&] { ++calls; });
    EXPECT_EQ(calls, 0) << "posted calls wait for the next frame";
    Tick();
    EXPECT_EQ(calls, 1);
}

TEST_F(ThreadHelperTest, PlainCallsRunBeforeMessageCallsAndAPostFromACallRunsInTheSamePass) {
    auto& helper = StartHelper(*this);
    Tick();
    std::vector<std::string> order;
    // Queued before the plain call yet expected last, so the order comes from the kind of call and
    // not from the time of posting.
    helper.AddRunINMainThreadWithMessage([&](const std::string& m) { order.push_back("msg " + m); }, "hello");
    ThreadHelper::RunInMainThread([&] {
        order.push_back("first");
        ThreadHelper::RunInMainThread([&] { order.push_back("posted by first"); });
    });
    EXPECT_TRUE(helper.IsNeedCheckUpdate());
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "posted by first", "msg hello"}));
    EXPECT_FALSE(helper.IsNeedCheckUpdate());
    Tick();
    EXPECT_EQ(order.size(), 3u) << "nothing runs twice";
}

TEST_F(ThreadHelperTest, ASecondHelperDestroysItsOwnObjectAndTheFirstSurvivesASceneLoad) {
    auto& first = StartHelper(*this);
    Tick();
    GameObject& second = GameObject::Create("ThreadHelper2");
    second.AddComponent<ThreadHelper>();
    Ref<GameObject> secondRef(second);
    Tick();
    EXPECT_EQ(secondRef, nullptr);
    EXPECT_EQ(ThreadHelper::instance(), &first);

    engine().ResetScene("Other");
    int calls = 0;
    ThreadHelper::RunInMainThread([&] { ++calls; });
    Tick();
    EXPECT_EQ(calls, 1) << "the helper lives on in the persistent scene";
}

TEST_F(ThreadHelperTest, AHelperAnotherThreadHoldsIsDestroyedOnlyOnceThatThreadLetsGo) {
    auto& helper = StartHelper(*this);
    Tick();
    std::atomic<bool> holding{false};
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        ThreadHelper::Lease live = ThreadHelper::instance();
        holding = true;
        // Keeps the lease held long enough for the main thread to enter DestroyImmediate; without
        // the pause the worker could finish first and nothing would have to wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        live->AddRunINMainThread([] {});
        posted = true;
    });
    // Destruction may start only once the worker has its lease, or instance() could already be
    // null when the worker calls through it.
    while (!holding) {
        std::this_thread::yield();
    }
    Object::DestroyImmediate(helper.gameObject());
    EXPECT_TRUE(posted) << "the destruction waited for the other thread's call";
    worker.join();
    EXPECT_EQ(ThreadHelper::instance(), nullptr);
}

TEST_F(ThreadHelperTest, ConcurrentPostsAreNeitherLostNorDuplicated) {
    StartHelper(*this);
    Tick();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::set<int> seen;
    int duplicates = 0;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i) {
                // Gives each thread its own range, 0 to 1999 for t = 0 and 2000 to 3999 for t = 1,
                // so a repeated id means a call ran twice.
                const int id = t * kPerThread + i;
                // Runs on the main thread only, so `seen` needs no lock.
                ThreadHelper::RunInMainThread([&, id] {
                    if (!seen.insert(id).second)
                        ++duplicates;
                });
            }
        });
    }
    go = true;
    // Drain while the threads post, so posting and draining overlap.
    for (int frame = 0; frame < 10000 && seen.size() < std::size_t{kThreads} * kPerThread; ++frame) {
        Tick();
        if (frame > 50) {
            for (auto& th : threads) {
                if (th.joinable())
                    th.join();
            }
        }
    }
    // The loop above can end before its join branch is reached, and destroying a joinable
    // std::thread terminates the program.
    for (auto& th : threads) {
        if (th.joinable())
            th.join();
    }
    // All posting has ended by now, so this frame runs whatever is still queued, a stray duplicate
    // included.
    Tick();
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(duplicates, 0);
}

}  // namespace
}  // namespace canopy
