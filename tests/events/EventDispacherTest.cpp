/*
 * Exercises a string-keyed event bus from registration through delivery to removal, and the
 * handler objects it delivers to. Handlers are shared pointers wrapping lambdas that mostly record
 * into a test's local variables; a test registers them under a key, sends, then inspects those
 * locals. What a handler receives depends on its own style as well as on the kind of send. Most
 * handlers stay registered after their test returns, so a key used again elsewhere would call
 * lambdas whose captured locals are gone. The last test drives the one-value wrapper directly,
 * without the bus.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/EventDispacher.h"
#include "events/EventSender.h"
#include "events/GameHandler.h"
#include "platform/core/GameObject.h"
#include "platform/log/LogCapture.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

// The dispatcher is process-wide; every test uses keys of its own.
EventDispacher& D() {
    return EventDispacher::GetInstance();
}

// Registration does not look for duplicates: the same pointer fills two entries, so one send
// raises calls from 0 to 2. Removal drops both entries at once, and the second send leaves the
// count at 2.
TEST(EventDispacher, HandlerAddedTwiceRunsTwiceAndOneRemoveTakesBothOut) {
    int calls = 0;
    auto h = std::make_shared<GameHandler>(std::function<void()>([&] { ++calls; }));
    D().addListener("t.twice", h);
    D().addListener("t.twice", h);
    D().send("t.twice");
    EXPECT_EQ(calls, 2);
    D().removeListener("t.twice", *h);
    D().send("t.twice");
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(D().hasKey("t.twice")) << "a key keeps its (now empty) list";
}

TEST(EventDispacher, RemovingTheSecondOfTwoLeavesTheFirstAndUnknownKeysDoNothing) {
    std::vector<std::string> order;
    auto a = std::make_shared<GameHandler>(std::function<void()>([&] { order.push_back("a"); }));
    auto b = std::make_shared<GameHandler>(std::function<void()>([&] { order.push_back("b"); }));
    D().addListener("t.two", a);
    D().addListener("t.two", b);
    D().send("t.two");
    D().removeListener("t.two", *b);
    D().send("t.two");
    // The first send gives a then b, in the order they were added, and the second gives only a.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));

    // Neither a removal nor a send may create the key as a side effect, which hasKey checks
    // afterwards.
    D().removeListener("t.never", *a);
    EXPECT_NO_THROW(D().send("t.never"));
    EXPECT_FALSE(D().hasKey("t.never"));
}

// Sent values are joined behind the stored ones for that call only: stored {1, 2} and sent {3, 4}
// arrive as {1, 2, 3, 4}, while the shared list must still hold {1, 2}.
TEST(EventDispacher, IntListHandlerGetsStoredValuesThenSentOnesAndKeepsItsList) {
    auto stored = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    Object* seenObj = nullptr;
    std::vector<int> seen;
    Engine engine;
    GameObject& sender = GameObject::Create("sender");
    auto h = std::make_shared<GameHandler>(IntListAction([&](Object* o, const std::vector<int>& list) {
                                               seenObj = o;
                                               // Copied, because the argument is a reference and a
                                               // list joined for one call need not outlive it.
                                               seen = list;
                                           }),
                                           stored);
    D().addListener("t.ints", h);
    // Shared pointers compare by address, so this proves the bus holds this very handler and not
    // an equal one.
    EXPECT_EQ(D().handlersOf("t.ints"), (std::vector<std::shared_ptr<GameHandler>>{h}));
    D().sendWithIntPar("t.ints", &sender, {3, 4});
    EXPECT_EQ(seenObj, &sender);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(*stored, (std::vector<int>{1, 2}));

    // A plain send passes no object and the stored list itself.
    seenObj = &sender;
    // seenObj was just set to a non-null pointer, so finding null afterwards shows that this send
    // really overwrote it.
    D().send("t.ints");
    EXPECT_EQ(seenObj, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(EventDispacher, TextAndNumberListHandlersGetStoredValuesThenSentOnes) {
    Engine engine;
    GameObject& sender = GameObject::Create("sender");
    std::vector<std::string> words;
    std::vector<float> numbers;
    // Both pointers start non-null; the null checks after the plain sends would otherwise pass
    // even if no handler had run.
    Object* wordsFrom = &sender;
    Object* numbersFrom = &sender;
    auto text = std::make_shared<GameHandler>(
        StringListAction([&](Object* o, const std::vector<std::string>& l) {
            wordsFrom = o;
            words = l;
        }),
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a"}));
    auto floats =
        std::make_shared<GameHandler>(FloatListAction([&](Object* o, const std::vector<float>& l) {
                                          numbersFrom = o;
                                          numbers = l;
                                      }),
                                      std::make_shared<std::vector<float>>(std::vector<float>{0.5f}));
    D().addListener("t.words", text);
    D().addListener("t.numbers", floats);
    D().send("t.words");
    D().send("t.numbers");
    EXPECT_EQ(wordsFrom, nullptr);
    EXPECT_EQ(words, (std::vector<std::string>{"a"}));
    EXPECT_EQ(numbersFrom, nullptr);
    EXPECT_EQ(numbers, (std::vector<float>{0.5f}));
    D().sendWithStringPar("t.words", &sender, {"b", "c"});
    D().sendWithFloatPar("t.numbers", &sender, {1.5f});
    EXPECT_EQ(wordsFrom, &sender);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(numbersFrom, &sender);
    EXPECT_EQ(numbers, (std::vector<float>{0.5f, 1.5f}));
}

// Pairs kinds of send with handler styles that do not match them, then with ones that do. A
// mismatch either falls back to the stored values or calls nothing, depending on the style.
TEST(EventDispacher, ValueSendsReachOnlyTheMatchingStyle) {
    // A string-list handler reached by an int send falls back to the plain call.
    auto words = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"x"});
    // Only a non-null marker, not an object: the lambda compares it with null, and nothing on the
    // way may dereference it.
    Object* obj = reinterpret_cast<Object*>(0x1);
    std::vector<std::string> gotWords;
    bool gotObject = true;
    auto list =
        std::make_shared<GameHandler>(StringListAction([&](Object* o, const std::vector<std::string>& l) {
                                          gotObject = o != nullptr;
                                          gotWords = l;
                                      }),
                                      words);
    D().addListener("t.mixed", list);
    // Both the 9 and the object are dropped in the fallback: the handler sees null and its stored
    // {"x"}.
    D().sendWithIntPar("t.mixed", obj, {9});
    EXPECT_FALSE(gotObject);
    EXPECT_EQ(gotWords, (std::vector<std::string>{"x"}));

    // An ActionIntPar handler ignores float sends and plain sends.
    int intCalls = 0;
    auto ints = std::make_shared<GameHandler>(ActionIntPar([&](int) { ++intCalls; }));
    D().addListener("t.intpar", ints);
    D().sendWithFloatPar("t.intpar", obj, {1.5f});
    D().send("t.intpar");
    EXPECT_EQ(intCalls, 0);
    // Two values still make a single call, not one call per value.
    D().sendWithIntPar("t.intpar", obj, {5, 6});
    EXPECT_EQ(intCalls, 1);

    // An ActionFloatPar handler gets the first value and 0.
    float par = -1, any = -1;
    // Neither the 7.0f given here nor the second sent value, 9.0f, reaches the lambda. Both
    // results start at -1, so the 0 in any must have been written by the call.
    auto floats = std::make_shared<GameHandler>(7.0f, ActionFloatPar([&](float p, float a) {
                                                    par = p;
                                                    any = a;
                                                }));
    D().addListener("t.floatpar", floats);
    D().sendWithFloatPar("t.floatpar", obj, {2.5f, 9.0f});
    EXPECT_FLOAT_EQ(par, 2.5f);
    EXPECT_FLOAT_EQ(any, 0.0f);

    // A one-value handler wrapping a stored int is called with it by a plain send.
    int stored = 0;
    // The Stored tag selects the form that carries its own argument. That is why a plain send can
    // call this handler, while the ActionIntPar one above stays silent.
    auto one = std::make_shared<GameHandler>(std::make_shared<ActionWithOnePar>(
        ActionWithOnePar::Stored{}, std::function<void(int)>([&](int v) { stored = v; }), 7));
    D().addListener("t.stored", one);
    D().send("t.stored");
    EXPECT_EQ(stored, 7);
}

// An empty list has no first value to hand over, so the handler must be skipped rather than called
// with a made-up string.
TEST(EventDispacher, EmptyValueSendToAOneValueHandlerIsSkippedWithAWarning) {
    LogCapture log;
    int calls = 0;
    auto h = std::make_shared<GameHandler>(ActionStringPar([&](const std::string&) { ++calls; }));
    h->eventName = "t.emptyvalues";
    D().addListener("t.emptyvalues", h);
    D().sendWithStringPar("t.emptyvalues", nullptr, {});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("t.emptyvalues", LogLevel::Warning));
}

TEST(EventDispacher, ClearUnsubscribesAndEmptiesTheSubscribersList) {
    auto list = std::make_shared<std::vector<float>>(std::vector<float>{1, 2, 3});
    int calls = 0;
    auto h = std::make_shared<GameHandler>(
        FloatListAction([&](Object*, const std::vector<float>&) { ++calls; }), list);
    // clear() is given no key, so the handler carries the same name it is registered under.
    h->eventName = "t.clear";
    D().addListener("t.clear", h);
    h->clear();
    // The test shares this list with the handler, so it sees the list being emptied in place, not
    // merely released.
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(D().handlersOf("t.clear").empty());
    // Calling the handler directly goes around the bus, so a count still at 0 shows that clear()
    // silences the handler itself besides unsubscribing it.
    h->Invoke();
    D().send("t.clear");
    EXPECT_EQ(calls, 0);
}

TEST(EventDispacher, AHandlerOwnedOnlyByTheDispatcherCanClearItself) {
    // The subscriber keeps a plain pointer; taking the handler out of its list frees it, and clear()
    // must not touch it afterwards (AddressSanitizer reports it when it does).
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{7});
    GameHandler* handler = nullptr;
    {
        auto h = std::make_shared<GameHandler>(IntListAction([](Object*, const std::vector<int>&) {}), list);
        h->eventName = "t.lastowner";
        D().addListener("t.lastowner", h);
        // The local shared pointer ends with this block, which leaves the bus as the only owner.
        handler = h.get();
    }
    handler->clear();
    EXPECT_TRUE(list->empty());
    // The count was at least 2 while the handler held the list; 1 means only the test's own
    // pointer is left.
    EXPECT_EQ(list.use_count(), 1) << "the freed handler let go of the shared list";
    EXPECT_TRUE(D().handlersOf("t.lastowner").empty());
}

TEST(EventDispacher, ChangingTheSentKeysListStopsTheSendWithAnErrorOtherKeysAreFree) {
    std::vector<std::string> order;
    std::shared_ptr<GameHandler> self;
    // The lambda captures the variable self by reference, so it sees the handler assigned here
    // once it runs, and it adds no owning reference to itself.
    self = std::make_shared<GameHandler>(std::function<void()>([&] {
        order.push_back("self");
        // The local self still owns the handler, so removing it from the bus does not destroy the
        // lambda while it is running.
        D().removeListener("t.modify", *self);
        // Another key may change freely during this send.
        D().addListener("t.other", std::make_shared<GameHandler>(std::function<void()>([] {})));
    }));
    auto later = std::make_shared<GameHandler>(std::function<void()>([&] { order.push_back("later"); }));
    D().addListener("t.modify", self);
    D().addListener("t.modify", later);
    EXPECT_THROW(D().send("t.modify"), EventDispacher::ListModifiedError);
    // The change is noticed after self returns and before the next entry is called, so later never
    // runs.
    EXPECT_EQ(order, (std::vector<std::string>{"self"}));

    // A handler that subscribes under its own key ends the send too, even as the last handler.
    auto adder = std::make_shared<GameHandler>(std::function<void()>(
        [&] { D().addListener("t.grow", std::make_shared<GameHandler>(std::function<void()>([] {}))); }));
    // adder is the only entry, so the send has to check for changes after its final handler too,
    // not just before moving on to another.
    D().addListener("t.grow", adder);
    EXPECT_THROW(D().send("t.grow"), EventDispacher::ListModifiedError);
}

TEST(EventDispacher, EventSenderFiresItsConfiguredKey) {
    Engine engine;
    int calls = 0;
    D().addListener("t.sender", std::make_shared<GameHandler>(std::function<void()>([&] { ++calls; })));
    auto& sender = GameObject::Create("button").AddComponent<EventSender>();
    sender.eventName = "t.sender";
    sender.Send();
    EXPECT_EQ(calls, 1);
}

// A wrapper with a stored value runs only through Invoke, and one without runs only through
// InvokeS here. Six calls therefore leave three records, and the mismatched ones do nothing
// instead of failing.
TEST(ActionWithOnePar, KindsCallOnlyTheirOwnForm) {
    std::vector<std::string> calls;
    ActionWithOnePar text(
        ActionWithOnePar::Stored{},
        std::function<void(const std::string&)>([&](const std::string& s) { calls.push_back("s:" + s); }),
        std::string("hi"));
    ActionWithOnePar flt(ActionWithOnePar::Stored{}, std::function<void(float)>([&](float f) {
                             // Scaling by ten and cutting to an integer gives a short exact text
                             // to compare: 1.5 becomes 15.
                             calls.push_back("f:" + std::to_string(static_cast<int>(f * 10)));
                         }),
                         1.5f);
    ActionWithOnePar str(ActionStringPar([&](const std::string& s) { calls.push_back("S:" + s); }));
    text.Invoke();
    text.InvokeS("ignored");
    flt.Invoke();
    str.Invoke();
    str.InvokeI(3);
    str.InvokeS("given");
    EXPECT_EQ(calls, (std::vector<std::string>{"s:hi", "f:15", "S:given"}));
}

}  // namespace
}  // namespace canopy
