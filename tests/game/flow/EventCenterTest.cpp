/*
 * Pins down how EventCenter stores, matches and runs its listeners, and how the CallBack chains
 * behind it compare, join and shrink. Recording listeners are bound into callbacks, a broadcast
 * runs them, and each appends its tag to one shared vector, so comparing that vector with an
 * expected list checks both who ran and in which order. The event table is static and outlives a
 * single test, which is why the fixture resets it on both sides. Failures surface as
 * std::runtime_error, and a helper turns them into text so the exact message can be compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/EventCenter.h"

namespace canopy {
namespace {

// Listeners that write what they heard into a shared journal.
struct Listener {
    std::string tag;
    // Not owned. It must point to a live vector before any Hear method runs, because they all
    // write through it directly.
    std::vector<std::string>* journal = nullptr;
    void Hear() { journal->push_back(tag); }
    void HearInt(int v) { journal->push_back(tag + std::to_string(v)); }
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the event's own argument type
    void HearText(std::string s) { journal->push_back(tag + s); }
    void HearTwo(int a, int b) { journal->push_back(tag + std::to_string(a) + "," + std::to_string(b)); }
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the event's own argument types
    void HearFive(int a, float b, std::string c, char d, bool e) {
        // The cast drops the decimals that std::to_string would print for a float: 4, 5.0f, "x",
        // 'y', true with tag "a" gives "a45xyt", not "a45.000000xyt".
        journal->push_back(tag + std::to_string(a) + std::to_string(static_cast<int>(b)) + c + d +
                           (e ? "t" : "f"));
    }
};

class EventCenterTest : public ::testing::Test {
protected:
    // Listeners left by an earlier test in the same process would add extra journal entries or fix
    // an event to another signature, so each test starts from an empty table.
    void SetUp() override { EventCenter::Reset(); }
    // The callbacks are bound to the addresses of fixture members, so the table is emptied before
    // those members are destroyed.
    void TearDown() override { EventCenter::Reset(); }

    // One journal for all three listeners is what makes the order between them visible; separate
    // ones would only show how often each ran.
    std::vector<std::string> journal;
    Listener a{"a", &journal};
    Listener b{"b", &journal};
    Listener c{"c", &journal};
};

// The message text raised by `f`, or "" when it raised nothing.
template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        // Only std::runtime_error and its subclasses are turned into text; another exception type
        // passes through and fails the calling test.
        return e.what();
    }
    return "";
}

TEST_F(EventCenterTest, BroadcastCallsListenersInJoiningOrderAndSilentEventsAreNoError) {
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::Bind(&a, &Listener::Hear));
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::Bind(&b, &Listener::Hear));
    EventCenter::AddListener(EventName::ShootBody, CallBack<>::Bind(&c, &Listener::Hear));

    EventCenter::Broadcast(EventName::ShootHead);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));

    // Nobody hears ShootFinish: nothing runs, nothing is raised, no entry appears.
    EXPECT_NO_THROW(EventCenter::Broadcast(EventName::ShootFinish));
    // With no listener there is no signature to conflict with, so even a broadcast carrying an
    // argument passes quietly.
    EXPECT_NO_THROW(EventCenter::Broadcast<int>(EventName::ShootFinish, 1));
    EXPECT_FALSE(EventCenter::HasEntry(EventName::ShootFinish));
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(EventCenterTest, TypedChainsCarryTheirArguments) {
    EventCenter::AddListener(EventName::ShootHead, CallBack<int>::Bind(&a, &Listener::HearInt));
    EventCenter::AddListener(EventName::ShootBody, CallBack<std::string>::Bind(&b, &Listener::HearText));
    EventCenter::AddListener(EventName::ShootFail, CallBack<int, int>::Bind(&c, &Listener::HearTwo));
    EventCenter::AddListener(EventName::ShootLeading,
                             CallBack<int, float, std::string, char, bool>::Bind(&a, &Listener::HearFive));

    EventCenter::Broadcast<int>(EventName::ShootHead, 7);
    EventCenter::Broadcast<std::string>(EventName::ShootBody, "hit");
    EventCenter::Broadcast<int, int>(EventName::ShootFail, 1, 2);
    // The template arguments are spelled out because the signature is matched exactly; deduction
    // from "x" would give a const char pointer instead of std::string.
    EventCenter::Broadcast<int, float, std::string, char, bool>(EventName::ShootLeading, 4, 5.0f, "x", 'y',
                                                                true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a7", "bhit", "c1,2", "a45xyt"}));
}

TEST_F(EventCenterTest, SignatureMismatchesFailWithTheFixedMessagesAndChangeNothing) {
    const std::string addMessage = "尝试为事件添加不同类型的委托";
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::Bind(&a, &Listener::Hear));

    // Adding or removing another signature: the add/remove message; the present chain keeps working.
    EXPECT_EQ(ErrorOf([&] {
                  EventCenter::AddListener(EventName::ShootHead, CallBack<int>::Bind(&b, &Listener::HearInt));
              }),
              addMessage);
    EXPECT_EQ(ErrorOf([&] {
                  // This callback was never added, yet the call raises: the signature is compared
                  // before the chain is searched. An absent callback of the right signature is
                  // ignored instead.
                  EventCenter::RemoveListener(EventName::ShootHead,
                                              CallBack<int>::Bind(&a, &Listener::HearInt));
              }),
              addMessage);
    EXPECT_EQ(EventCenter::ListenerCount(EventName::ShootHead), 1u);
    EventCenter::Broadcast(EventName::ShootHead);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    // One integer differs from one text and from two integers.
    EventCenter::AddListener(EventName::ShootBody, CallBack<int>::Bind(&a, &Listener::HearInt));
    struct Case {
        const char* what;
        std::function<void()> broadcast;
    };
    // Each broadcast is a different template instantiation, so wrapping them in argument-free
    // functions lets one loop run them all. The unsigned case shows that no implicit conversion to
    // the listener's int takes place.
    const std::vector<Case> wrongBroadcasts = {
        {"no arguments", [] { EventCenter::Broadcast(EventName::ShootBody); }},
        {"a text", [] { EventCenter::Broadcast<std::string>(EventName::ShootBody, "1"); }},
        {"two integers", [] { EventCenter::Broadcast<int, int>(EventName::ShootBody, 1, 2); }},
        {"an unsigned", [] { EventCenter::Broadcast<unsigned>(EventName::ShootBody, 1u); }},
    };
    for (const Case& c : wrongBroadcasts) {
        EXPECT_EQ(ErrorOf(c.broadcast), "广播事件错误：事件ShootBody对应委托具有不同的类型") << c.what;
    }
    EXPECT_EQ(ErrorOf([&] {
                  EventCenter::AddListener(EventName::ShootBody,
                                           CallBack<std::string>::Bind(&b, &Listener::HearText));
              }),
              addMessage);
    // The single entry is the "a" from the earlier valid ShootHead broadcast.
    EXPECT_EQ(journal.size(), 1u);  // no failed broadcast called anything

    // The placeholder takes the name of whichever event it was.
    EventCenter::AddListener(EventName::GameViewToSettleView, CallBack<int>::Bind(&a, &Listener::HearInt));
    EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(EventName::GameViewToSettleView); }),
              "广播事件错误：事件GameViewToSettleView对应委托具有不同的类型");
}

TEST_F(EventCenterTest, DoubleSubscriptionRunsTwiceAndRemovalTakesTheLastEqualOccurrence) {
    // Kept for the removals below, while the third subscription builds its own callback: two bound
    // callbacks are equal when object and method match, not when they are the same instance.
    const auto hearA = CallBack<>::Bind(&a, &Listener::Hear);
    EventCenter::AddListener(EventName::ShootFail, hearA);
    EventCenter::AddListener(EventName::ShootFail, CallBack<>::Bind(&b, &Listener::Hear));
    EventCenter::AddListener(EventName::ShootFail, CallBack<>::Bind(&a, &Listener::Hear));  // equal to hearA
    EventCenter::Broadcast(EventName::ShootFail);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"}));

    // The last "a" goes, so "a" now runs before "b".
    journal.clear();
    EventCenter::RemoveListener(EventName::ShootFail, hearA);
    EventCenter::Broadcast(EventName::ShootFail);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));

    // Another object's method of the same name is a different callback; removing it changes nothing.
    EventCenter::RemoveListener(EventName::ShootFail, CallBack<>::Bind(&c, &Listener::Hear));
    EXPECT_EQ(EventCenter::ListenerCount(EventName::ShootFail), 2u);

    EventCenter::RemoveListener(EventName::ShootFail, hearA);
    EventCenter::RemoveListener(EventName::ShootFail, CallBack<>::Bind(&b, &Listener::Hear));
    // Removing the last listener drops the entry itself, which also frees the event to take
    // another signature later.
    EXPECT_FALSE(EventCenter::HasEntry(EventName::ShootFail));

    // With no entry, removal is a silent no-op, whatever the signature.
    EXPECT_NO_THROW(EventCenter::RemoveListener(EventName::ShootFail, hearA));
    EXPECT_NO_THROW(
        EventCenter::RemoveListener(EventName::ShootFail, CallBack<int>::Bind(&a, &Listener::HearInt)));
    EXPECT_FALSE(EventCenter::HasEntry(EventName::ShootFail));
}

TEST_F(EventCenterTest, FreeFunctionsAndKeptLambdasCompareByIdentity) {
    static int calls = 0;
    // The initializer of a static runs once per process, so this assignment keeps the count right
    // when the test is repeated in one run.
    calls = 0;
    // The unary plus converts the lambda to a plain function pointer. That requires an empty
    // capture list, hence the static counter, which is usable without capture.
    EventCenter::AddListener(EventName::MainViewToGameView, CallBack<>::From(+[] { ++calls; }));
    const auto lambda = CallBack<>::FromLambda([&] { journal.push_back("l"); });
    EventCenter::AddListener(EventName::MainViewToGameView, lambda);
    // A second lambda of the same body is not equal to the kept one.
    EventCenter::RemoveListener(EventName::MainViewToGameView,
                                CallBack<>::FromLambda([&] { journal.push_back("l"); }));
    EventCenter::Broadcast(EventName::MainViewToGameView);
    EXPECT_EQ(journal, (std::vector<std::string>{"l"}));
    EventCenter::RemoveListener(EventName::MainViewToGameView, lambda);
    EventCenter::Broadcast(EventName::MainViewToGameView);
    EXPECT_EQ(journal, (std::vector<std::string>{"l"}));
    // The free function stayed subscribed through both broadcasts, while the lambda heard only the
    // first.
    EXPECT_EQ(calls, 2);
}

// Removes `victim`'s listener from ShootHead while a broadcast is under way.
struct Remover {
    Listener* victim = nullptr;
    std::vector<std::string>* journal = nullptr;
    void Hear() {
        journal->push_back("remover");
        // Builds a new callback equal to the subscribed one. When the victim is already gone, as
        // in the second broadcast, this does nothing.
        EventCenter::RemoveListener(EventName::ShootHead, CallBack<>::Bind(victim, &Listener::Hear));
    }
};

TEST_F(EventCenterTest, ChangesDuringABroadcastTakeEffectFromTheNextOne) {
    // The chain starts as remover, b, adder; after the first broadcast it is remover, adder, c.
    Remover remover{&b, &journal};
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::Bind(&remover, &Remover::Hear));
    EventCenter::AddListener(EventName::ShootHead, CallBack<>::Bind(&b, &Listener::Hear));
    const auto adder = CallBack<>::FromLambda([&] {
        journal.push_back("adder");
        EventCenter::AddListener(EventName::ShootHead, CallBack<>::Bind(&c, &Listener::Hear));
    });
    EventCenter::AddListener(EventName::ShootHead, adder);

    EventCenter::Broadcast(EventName::ShootHead);
    // b was removed before its turn but still runs in this broadcast; c was added but waits.
    EXPECT_EQ(journal, (std::vector<std::string>{"remover", "b", "adder"}));

    journal.clear();
    // Without this the second broadcast would run adder again, journal it and subscribe c twice.
    EventCenter::RemoveListener(EventName::ShootHead, adder);
    EventCenter::Broadcast(EventName::ShootHead);
    EXPECT_EQ(journal, (std::vector<std::string>{"remover", "c"}));
}

TEST_F(EventCenterTest, AFailingCallableStopsTheBroadcastAndTheErrorReachesTheRaiser) {
    EventCenter::AddListener(EventName::ShootBody, CallBack<>::Bind(&a, &Listener::Hear));
    EventCenter::AddListener(EventName::ShootBody,
                             CallBack<>::FromLambda([] { throw std::runtime_error("boom"); }));
    EventCenter::AddListener(EventName::ShootBody, CallBack<>::Bind(&b, &Listener::Hear));
    EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(EventName::ShootBody); }), "boom");
    // Listeners before the throwing one have already run and are not undone; b, after it, is never
    // reached.
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

// Works on chains alone, without the event table, so it needs no fixture or reset.
TEST(CallBackTest, ChainsAreValues) {
    std::vector<std::string> journal;
    Listener a{"a", &journal};
    Listener b{"b", &journal};
    const CallBack<> one = CallBack<>::Bind(&a, &Listener::Hear);
    const CallBack<> two = CallBack<>::Join(one, CallBack<>::Bind(&b, &Listener::Hear));
    const CallBack<> three = CallBack<>::Join(two, one);
    // From a, b, a the last a is taken, leaving a, b. Taking the first would leave b, a, which is
    // not equal to two.
    const CallBack<> removed = CallBack<>::Remove(three, one);

    EXPECT_EQ(one.size(), 1u);  // operands untouched
    EXPECT_EQ(two.size(), 2u);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(removed, two);
    // Removing a run removes its last consecutive occurrence; a run that does not occur changes nothing.
    EXPECT_EQ(CallBack<>::Remove(three, two), one);
    // The chain a, b holds no two adjacent a's, so the run a, a is not found and nothing is
    // removed, not even the single a.
    EXPECT_EQ(CallBack<>::Remove(two, CallBack<>::Join(one, one)), two);
    EXPECT_TRUE(CallBack<>::Remove(one, one).empty());

    three();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"}));
}

}  // namespace
}  // namespace canopy
