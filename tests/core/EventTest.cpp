/*
 * Checks how an event keeps its subscribers: by owner and method, in subscription order, with
 * duplicates allowed. Raising walks a snapshot of the list, so a callback or another thread may
 * change the subscriptions meanwhile. A process-wide count of live subscriptions has to agree with
 * what subscribe, unsubscribe, clear and the event's destruction did.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Event.h"

namespace {

// Appends to a list it does not own, so listeners that share one list show the order of calls
// across objects.
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void a() { out->push_back(name + ".a"); }
    void b() { out->push_back(name + ".b"); }
};

// x.a is subscribed first and third. Taking away the later one leaves x.a, y.a, x.b; taking the
// earlier one would give y.a, x.a, x.b.
TEST(EventTest, UnsubscribeRemovesTheMostRecentEqualPairOnly) {
    std::vector<std::string> calls;
    Listener x{&calls, "x"};
    Listener y{&calls, "y"};
    engine::Event<> e;
    e.subscribe(&x, &Listener::a);
    e.subscribe(&y, &Listener::a);
    e.subscribe(&x, &Listener::a);
    e.subscribe(&x, &Listener::b);
    e.unsubscribe(&x, &Listener::a);
    e.unsubscribe(&y, &Listener::b);  // not subscribed: nothing happens
    e.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"x.a", "y.a", "x.b"}));
}

TEST(EventTest, RaiseCallsASnapshotSoCallbacksMayChangeTheList) {
    engine::Event<> e;
    std::vector<std::string> calls;
    Listener late{&calls, "late"};
    struct Self {
        engine::Event<>* e;
        Listener* late;
        std::vector<std::string>* calls;
        void fire() {
            calls->push_back("self");
            // Both changes happen while the event is being raised: the first raise still calls
            // just "self", and the second sees the new list with "late" alone.
            e->unsubscribe(this, &Self::fire);
            e->subscribe(late, &Listener::a);
        }
    } self{&e, &late, &calls};
    e.subscribe(&self, &Self::fire);
    e.raise();
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
    e.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "late.a"}));
}

TEST(EventTest, RaisingFromAnotherThreadWhileSubscribingIsSafe) {
    engine::Event<> e;
    std::atomic<int> hits{0};
    int token = 0;
    // This subscription stays throughout, so each of the 2000 raises must count exactly once while
    // 200 others come and go.
    e.subscribe(&token, [&] { ++hits; });
    std::thread raiser([&] {
        for (int i = 0; i < 2000; ++i) e.raise();
    });
    std::vector<int> owners(200);
    for (int& o : owners) e.subscribe(&o, [] {});
    for (int& o : owners) e.unsubscribe(&o);
    raiser.join();
    EXPECT_EQ(hits.load(), 2000);
    EXPECT_EQ(e.size(), 1u);
}

TEST(EventTest, TheProcessWideSubscriptionCountFollowsEverySubscriptionToTheEventsEnd) {
    const std::size_t before = engine::liveEventSubscriptions();
    std::vector<std::string> calls;
    Listener l{&calls, "l"};
    int token = 0;
    {
        engine::Event<> e;
        e.subscribe(&l, &Listener::a);
        e.subscribe(&l, &Listener::b);
        e.subscribe(&token, [] {});
        EXPECT_EQ(engine::liveEventSubscriptions(), before + 3);
        e.unsubscribe(&l, &Listener::a);
        e.unsubscribe(&l, &Listener::a);  // nothing left to take away
        EXPECT_EQ(engine::liveEventSubscriptions(), before + 2);
        engine::Event<> cleared;
        cleared.subscribe(&l, &Listener::a);
        cleared.clear();
        EXPECT_EQ(engine::liveEventSubscriptions(), before + 2);
    }
    // An event that ends takes what is still subscribed to it along.
    EXPECT_EQ(engine::liveEventSubscriptions(), before);
}

}  // namespace
