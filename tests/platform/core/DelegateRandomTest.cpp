/*
 * Checks callbacks and the lists that call them, then the random number source. The delegate tests
 * let handlers write to a shared log, so the order and number of calls can be compared as text.
 * The random tests seed the global generator first, which makes their draws repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Delegate.h"
#include "platform/core/Random.h"

namespace canopy {
namespace {

// Two methods and a name let the log show which method ran on which object. The log is not owned
// and must outlive the listener.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void Hit() { log->push_back(name + ".Hit"); }
    void Miss() { log->push_back(name + ".Miss"); }
};

TEST(DelegateTest, EqualityIsSameMethodOnSameObject) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    using Cb = Callback<>;
    EXPECT_EQ(Cb::Bind(&a, &Listener::Hit), Cb::Bind(&a, &Listener::Hit));
    EXPECT_NE(Cb::Bind(&a, &Listener::Hit), Cb::Bind(&b, &Listener::Hit));
    EXPECT_NE(Cb::Bind(&a, &Listener::Hit), Cb::Bind(&a, &Listener::Miss));
    auto lambda = Cb::FromLambda([] {});
    auto copy = lambda;  // NOLINT(performance-unnecessary-copy-initialization): the copy is what is compared
    EXPECT_EQ(lambda, copy);
    // Two lambdas with the same empty body are still different callbacks; only a copy equals its
    // source. Code that wants to remove a lambda later has to keep the callback.
    EXPECT_NE(lambda, Cb::FromLambda([] {}));
}

TEST(DelegateTest, RemoveTakesTheLastEqualOccurrence) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    MulticastDelegate<> chain;
    chain += Callback<>::Bind(&a, &Listener::Hit);
    chain += Callback<>::Bind(&b, &Listener::Hit);
    chain += Callback<>::Bind(&a, &Listener::Hit);
    // The chain is a, b, a. Taking out the last a leaves a, b; taking out the first would log b
    // before a.
    chain -= Callback<>::Bind(&a, &Listener::Hit);
    chain.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Hit", "b.Hit"}));
    EXPECT_FALSE(chain.Remove(Callback<>::Bind(&b, &Listener::Miss)));
}

TEST(DelegateTest, HandlerRemovedDuringInvokeStillRunsInThatInvoke) {
    std::vector<std::string> log;
    Listener b{&log, "b"};
    MulticastDelegate<int> chain;
    auto bHit = Callback<int>::FromLambda([&](int) { b.Hit(); });
    // The first handler removes the second while the chain is running. Invoke(1) still reaches it,
    // Invoke(2) does not, so the log holds one entry. The second removal finds nothing and does no
    // harm.
    chain += Callback<int>::FromLambda([&](int) { chain -= bHit; });
    chain += bHit;
    chain.Invoke(1);
    chain.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Hit"}));
}

TEST(RandomTest, IntegerDrawsExcludeTheUpperBound) {
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 2);
        ASSERT_TRUE(v == 0 || v == 1) << v;
        seen.insert(v);
        const int w = Random::Range(-3, 4);
        ASSERT_GE(w, -3);
        ASSERT_LT(w, 4);
        // The shift by 100 puts -3 to 3 at 97 to 103, so they cannot be mistaken for the 0 and 1
        // kept in the same set.
        seen.insert(w + 100);
    }
    EXPECT_EQ(seen.count(0) + seen.count(1), 2u);
    for (int k = -3; k < 4; ++k) {
        EXPECT_EQ(seen.count(k + 100), 1u) << k;
    }
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, NumberDrawsStayWithinBothEndsAndSpreadAcrossThem) {
    Random::InitState(7);
    // Both start far outside the range, so the first draw replaces them.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Each margin of 0.01 is 1/400 of the width of 4, so about 50 of 20000 even draws should land
    // in it.
    EXPECT_LT(lo, -1.49f);
    EXPECT_GT(hi, 2.49f);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SeedReplaysTheSameSequence) {
    Random::InitState(123);
    std::vector<int> first;
    first.reserve(10);
    for (int i = 0; i < 10; ++i) {
        first.push_back(Random::Range(0, 1000));
    }
    Random::InitState(123);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), first[static_cast<std::size_t>(i)]);
    }
    Random::InitState(124);
    std::vector<int> other;
    other.reserve(10);
    for (int i = 0; i < 10; ++i) {
        other.push_back(Random::Range(0, 1000));
    }
    // Whole sequences are compared, because single draws from different seeds may well agree.
    EXPECT_NE(first, other);
}

}  // namespace
}  // namespace canopy
