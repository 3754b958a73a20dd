/*
 * Drives hit points through damage, healing, resets and changes of the maximum, and counts the
 * calls that reach two callback lists. Damage tells both FlushHPVisible and BeenAttacked, while
 * healing, Reset and SetHPMax tell only the first. The later tests work on FlushHPVisible itself,
 * editing it from inside a callback and from several threads at once. Callbacks are bound to
 * object addresses, so a listener has to live as long as its list may still be told.
 */
#include "util/HPData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace canopy {
namespace {

// Counts how often each list tells it.
struct Listener {
    int changed = 0;
    int attacked = 0;
    void OnChanged() { ++changed; }
    void OnAttacked() { ++attacked; }
};

// The lists hold the address of the listener member, so a Watched has to stay where it was
// constructed while they may be told.
struct Watched {
    HPData hp;
    Listener listener;
    Watched() {
        hp.FlushHPVisible.Add(Callback<>::Bind(&listener, &Listener::OnChanged));
        hp.BeenAttacked.Add(Callback<>::Bind(&listener, &Listener::OnAttacked));
    }
};

TEST(HPDataTest, HurtToDeathTellsBothListsOnceThenNobody) {
    Watched w;
    EXPECT_EQ(w.hp.HP, 3);
    EXPECT_EQ(w.hp.HPMax(), 3);
    EXPECT_TRUE(w.hp.IsFull());

    w.hp.BeenHurt(1);
    EXPECT_EQ(w.hp.HP, 2);
    EXPECT_EQ(w.listener.changed, 1);
    EXPECT_EQ(w.listener.attacked, 1);

    // 5 damage against 2 hit points stops at 0 instead of -3, and the killing blow still tells
    // both lists. Damage after that changes nothing and tells neither.
    w.hp.BeenHurt(5);
    EXPECT_EQ(w.hp.HP, 0);
    EXPECT_TRUE(w.hp.IsDead());
    EXPECT_EQ(w.listener.changed, 2);
    EXPECT_EQ(w.listener.attacked, 2);

    w.hp.BeenHurt(1);
    EXPECT_EQ(w.hp.HP, 0);
    EXPECT_EQ(w.listener.changed, 2);
    EXPECT_EQ(w.listener.attacked, 2);
}

TEST(HPDataTest, MaximumChangesRaiseButNeverCutHitPoints) {
    struct Case {
        int hp, max, newMax, hpAfter;
        bool full;
    };
    const Case cases[] = {
        {2, 3, 5, 4, false},  // raised by the difference
        {2, 3, 1, 2, true},   // a lower maximum leaves HP above it
        {0, 3, 5, 0, false},  // the dead stay dead
        {3, 3, 3, 3, true},
    };
    for (const Case& c : cases) {
        Watched w;
        w.hp.Reset(c.hp, c.max);
        w.hp.SetHPMax(c.newMax);
        EXPECT_EQ(w.hp.HP, c.hpAfter) << c.hp << "/" << c.max << " -> " << c.newMax;
        EXPECT_EQ(w.hp.HPMax(), c.newMax);
        // Full means at or above the maximum, not equal to it: 2 hit points under a maximum of 1
        // count as full.
        EXPECT_EQ(w.hp.IsFull(), c.full);
        // The count is 2 even for the row that sets the maximum to the 3 it already has, so the
        // list is told without comparing old and new values.
        EXPECT_EQ(w.listener.changed, 2);  // Reset and the new maximum
        EXPECT_EQ(w.listener.attacked, 0);
    }
    // Chained: 2 of 3 -> 4 of 5 -> 4 of 1.
    HPData hp;
    hp.Reset(2, 3);
    hp.SetHPMax(5);
    hp.SetHPMax(1);
    EXPECT_EQ(hp.HP, 4);
    EXPECT_TRUE(hp.IsFull());
}

TEST(HPDataTest, HealingIsCappedAndRateIsAFraction) {
    Watched w;
    w.hp.Reset(1, 4);
    w.hp.BeenHeal(2);
    EXPECT_EQ(w.hp.HP, 3);
    EXPECT_FLOAT_EQ(w.hp.Rate(), 0.75f);
    w.hp.BeenHeal(10);
    EXPECT_EQ(w.hp.HP, 4);
    // Reset accounts for the first of the three calls and the two heals for the others, including
    // the one that was cut from 13 to 4.
    EXPECT_EQ(w.listener.changed, 3);
    EXPECT_EQ(w.listener.attacked, 0);
}

// Removes itself and adds a newcomer while being told.
struct Meddler {
    CallbackList* list = nullptr;
    Listener* newcomer = nullptr;
    int told = 0;
    void OnChanged() {
        ++told;
        // A freshly bound callback is enough to remove the old one, so no handle from Add has to
        // be kept.
        list->Remove(Callback<>::Bind(this, &Meddler::OnChanged));
        list->Add(Callback<>::Bind(newcomer, &Listener::OnChanged));
    }
};

TEST(HPDataTest, ListsChangedWhileBeingToldFinishTheTelling) {
    HPData hp;
    Listener before;
    Listener after;
    Listener newcomer;
    Meddler meddler{&hp.FlushHPVisible, &newcomer};
    hp.FlushHPVisible.Add(Callback<>::Bind(&before, &Listener::OnChanged));
    hp.FlushHPVisible.Add(Callback<>::Bind(&meddler, &Meddler::OnChanged));
    hp.FlushHPVisible.Add(Callback<>::Bind(&after, &Listener::OnChanged));

    // Hit points already stand at their maximum of 3, so this heal cannot raise them, yet the list
    // is still told.
    hp.BeenHeal(1);
    EXPECT_EQ(before.changed, 1);
    EXPECT_EQ(meddler.told, 1);
    EXPECT_EQ(after.changed, 1);     // still told after the list changed under it
    EXPECT_EQ(newcomer.changed, 0);  // joined after this telling began

    // The second telling works from the edited list: the meddler is gone and the newcomer is
    // reached for the first time.
    hp.BeenHeal(1);
    EXPECT_EQ(meddler.told, 1);
    EXPECT_EQ(newcomer.changed, 1);
    EXPECT_EQ(before.changed, 2);

    // Removal goes by "same method on the same object".
    EXPECT_TRUE(hp.FlushHPVisible.Remove(Callback<>::Bind(&before, &Listener::OnChanged)));
    EXPECT_FALSE(hp.FlushHPVisible.Remove(Callback<>::Bind(&before, &Listener::OnChanged)));
    EXPECT_FALSE(hp.FlushHPVisible.Remove(Callback<>::Bind(&before, &Listener::OnAttacked)));
    // The after and newcomer listeners remain; the two failed removals took nothing out.
    EXPECT_EQ(hp.FlushHPVisible.size(), 2u);
}

TEST(HPDataTest, ConcurrentAddsAndRemovesLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    HPData hp;
    // Sized once and never grown, because the list keeps pointers to the elements and a
    // reallocation would leave them dangling. Each thread works in its own block of 300, so no two
    // threads bind the same listener.
    std::vector<Listener> listeners(std::size_t{kThreads} * kPerThread);
    std::atomic<bool> stop{false};

    // The owner keeps changing HP (and so telling the list) while the others edit it.
    std::thread teller([&] {
        while (!stop.load()) {
            hp.FlushHPVisible.Tell();
        }
    });
    std::vector<std::thread> editors;
    editors.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs. What
        // is captured by reference outlives the threads, as they are joined before the test ends.
        editors.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                Listener* l =
                    &listeners[static_cast<std::size_t>(t) * kPerThread + static_cast<std::size_t>(i)];
                // Only the teller thread runs these callbacks, so the plain int counters have a
                // single writer and need no lock.
                hp.FlushHPVisible.Add(Callback<>::Bind(l, &Listener::OnAttacked));
                if (i % 2 == 1) {
                    // Remove every second one again, the odd ones this thread added.
                    EXPECT_TRUE(hp.FlushHPVisible.Remove(Callback<>::Bind(l, &Listener::OnAttacked)));
                }
            }
        });
    }
    for (std::thread& e : editors) {
        e.join();
    }
    // Stopping the teller after the editors are joined keeps it telling during all their edits.
    // Without the flag its loop would not end and the join would hang.
    stop.store(true);
    teller.join();

    // Each thread takes out its 150 odd entries, so 4 * 300 / 2 = 600 remain. The loops below then
    // check which ones, since a correct total could hide a wrong removal.
    ASSERT_EQ(hp.FlushHPVisible.size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPerThread; ++i) {
            const Listener* l =
                &listeners[static_cast<std::size_t>(t) * kPerThread + static_cast<std::size_t>(i)];
            EXPECT_EQ(
                hp.FlushHPVisible.Contains(Callback<>::Bind(const_cast<Listener*>(l), &Listener::OnAttacked)),
                i % 2 == 0);
        }
    }
}

}  // namespace
}  // namespace canopy
