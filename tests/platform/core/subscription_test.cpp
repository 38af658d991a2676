// Subscription handles and bags, and the subject's publishing around subscriptions that come and go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/stream.h"
#include "platform/core/subscription.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

using Strings = std::vector<std::string>;

TEST(Subscription, EndsOnceWhenDisposedDroppedOrReplaced) {
    int ends = 0;
    // Each handle made here adds one to `ends` when its registration ends, so the totals below
    // count registrations and not Dispose calls.
    auto counting = [&] { return Subscription([&] { ++ends; }); };
    { Subscription dropped = counting(); }
    EXPECT_EQ(ends, 1);
    Subscription held = counting();
    held.Dispose();
    held.Dispose();
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(held.IsDisposed());
    held = counting();
    Subscription taken = std::move(held);
    EXPECT_EQ(ends, 2) << "a move hands the registration over";
    taken = counting();
    EXPECT_EQ(ends, 3) << "assigning ends the registration held before";
    // Assigning an empty handle ends the held registration just as a new one does, and adds
    // nothing that could end later.
    taken = Subscription();
    EXPECT_EQ(ends, 4);
}

TEST(Subscription, ABagEndsItsHandlesOldestFirstAndThoseAddedWhileEnding) {
    Strings ended;
    SubscriptionBag bag;
    bag.Add(Subscription([&] { ended.push_back("first"); }));
    // This action adds to the bag while EndAll is still working through it. EndAll has to go on
    // until nothing is left, or the new handle would stay behind in the bag.
    bag.Add(Subscription([&] {
        ended.push_back("second");
        bag.Add(Subscription([&] { ended.push_back("added while ending"); }));
    }));
    bag.EndAll();
    EXPECT_EQ(ended, (Strings{"first", "second", "added while ending"}));
    EXPECT_TRUE(bag.Empty());
}

TEST(Subscription, AddedToAnObjectOrComponentItEndsWithItsOwner) {
    TestWorld t;
    Subject<int> subject;
    Strings got;
    GameObject& o = t.world.CreateObject("O");
    struct Plain : Component {};
    auto& c = t.world.CreateObject("C").AddComponent<Plain>();
    // One handle is tied to an object and the other to a component of a different object, so each
    // kind of owner is tested by itself.
    subject.Subscribe([&](int v) { got.push_back("object " + std::to_string(v)); }).AddTo(o);
    subject.Subscribe([&](int v) { got.push_back("component " + std::to_string(v)); }).AddTo(c);
    subject.OnNext(1);
    t.world.Destroy(o);
    t.world.Destroy(c);
    subject.OnNext(2);  // destruction is deferred: both still hear this
    t.Frames(1);
    subject.OnNext(3);
    EXPECT_EQ(got, (Strings{"object 1", "component 1", "object 2", "component 2"}));
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(Subject, PublishingKeepsOrderWhileSubscriptionsComeAndGo) {
    Subject<int> subject;
    Strings got;
    std::vector<Subscription> held;
    // An empty handle counts as disposed, so the adder subscribes `late` at the first value and
    // finds it live at the second.
    Subscription late;
    auto adder = subject.Subscribe([&](int v) {
        got.push_back("adds:" + std::to_string(v));
        // Added during a publish: heard from the next value on. Ended before its turn: not called.
        if (late.IsDisposed()) late = subject.Subscribe([&](int w) { got.push_back("late:" + std::to_string(w)); });
        // The adder subscribed first, so it ends number 3 before that handler's turn in the same
        // publish. At the second value this is a repeated Dispose and does nothing.
        held[3].Dispose();
    });
    for (int i = 0; i < 10; ++i)
        held.push_back(subject.Subscribe([&, i](int v) { got.push_back(std::to_string(i) + ":" + std::to_string(v)); }));
    // Of eleven subscriptions, the adder and numbers 1, 3, 5 and 7 remain. Number 3 then ends and
    // `late` joins, which gives the final count of five.
    for (int i : {0, 2, 4, 6, 8, 9}) held[i].Dispose();  // most ended: the list is compacted
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(got, (Strings{"adds:1", "1:1", "5:1", "7:1", "adds:2", "1:2", "5:2", "7:2", "late:2"}));
    EXPECT_EQ(subject.SubscriberCount(), 5u);
}

TEST(Subject, AHandlerMayEndTheSubjectItIsCalledFrom) {
    auto subject = std::make_unique<Subject<int>>();
    Strings got;
    auto first = subject->Subscribe([&](int) {
        got.push_back("first");
        // Destroys the subject in the middle of its own OnNext, so the publish must not depend on
        // the subject object to reach the second handler.
        subject.reset();
    });
    auto second = subject->Subscribe([&](int) { got.push_back("second"); });
    subject->OnNext(1);
    EXPECT_EQ(got, (Strings{"first", "second"})) << "the publish in progress finishes";
    first.Dispose();  // the subject is gone: nothing to end
}

}  // namespace
