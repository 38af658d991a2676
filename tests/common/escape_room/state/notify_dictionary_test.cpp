// The observable table: who is called on a write, in which order, and what registration,
// release and the inherited map operations do to that.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/escape_room/state/notify_dictionary.h"

using Quillon::Common::Scripts::EscapeRoom::Tool::NotifyDictionary;
using Quillon::Common::Scripts::Tool::DuplicateKeyError;
using Quillon::Common::Scripts::Tool::KeyNotFoundError;

namespace {

using States = NotifyDictionary<std::string, int>;

// A fresh table and a log of every call, written as "<callback name>=<value>".
struct Fixture {
    // Declared before the handles in `kept`, so it is destroyed after them: members go in reverse
    // order, and the handles release into a table that still exists.
    States table;
    std::vector<std::string> calls;

    // A handle releases its registration when it is destroyed, so callbacks meant to last for the
    // whole case need their handles stored here.
    std::vector<States::NotifyDisposer> kept;

    // The callback captures the fixture's address, so the fixture must stay in place while the
    // callback can run. Two calls with the same name give two different callbacks; a case that
    // needs equal registrations has to copy one Callback.
    States::Callback Recorder(std::string name) {
        return [this, name](int v) { calls.push_back(name + "=" + std::to_string(v)); };
    }
    // Registers for the whole case: the handle would release the callback when dropped.
    void Regist(const std::string& key, States::Callback callback) { kept.push_back(table.RegistCallback(key, std::move(callback))); }
};

// One row of the table test: `act` works on a fresh fixture, and `calls` is the complete log
// expected afterwards, so an extra call fails the case just as a missing one does.
struct WriteCase {
    const char* what;
    std::function<void(Fixture&)> act;
    std::vector<std::string> calls;
};

// Lets GoogleTest print a failing case by its sentence instead of by the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const WriteCase& c) { return out << c.what; }

// Callbacks that are not lambdas, as a caller registers and later releases them by name.
std::vector<std::string>* g_calls = nullptr;
// A plain function cannot capture the fixture, so it reaches the log through g_calls, which the
// test body points at the current fixture before it runs the case.
void NoteFree(int v) { g_calls->push_back("free=" + std::to_string(v)); }
// A function object with state and its own equality. Two Noters built separately with the same
// name compare equal, which lets a caller release one without having kept the original.
struct Noter {
    std::string name;
    void operator()(int v) const { g_calls->push_back(name + "=" + std::to_string(v)); }
    bool operator==(const Noter&) const = default;
};

class NotifyWrites : public ::testing::TestWithParam<WriteCase> {};

// g_calls has to be set before `act` runs, because NoteFree, Noter and the captureless lambda
// write through it.
TEST_P(NotifyWrites, CallTheExpectedCallbacksInOrder) {
    Fixture f;
    g_calls = &f.calls;
    GetParam().act(f);
    EXPECT_EQ(f.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotifyWrites,
    ::testing::Values(
        WriteCase{"writing the value already stored notifies again",
                  [](Fixture& f) {
                      f.table.Add("a", 1);
                      f.Regist("a", f.Recorder("x"));
                      f.Regist("a", f.Recorder("y"));
                      f.table["a"] = 1;
                      // The value does not change here, yet both callbacks run again: notification
                      // follows the assignment, not a difference between the old and the new
                      // value.
                      f.table["a"] = 1;
                  },
                  {"x=1", "y=1", "x=1", "y=1"}},
        WriteCase{"a key without callbacks only stores",
                  [](Fixture& f) {
                      f.Regist("other", f.Recorder("x"));
                      f.table["a"] = 5;
                  },
                  {}},
        WriteCase{"a key whose callbacks were all released only stores",
                  [](Fixture& f) {
                      auto handle = f.table.RegistCallback("a", f.Recorder("x"));
                      // Leaves the key with no registrations, which must behave like a key that
                      // never had one: the write stores 5 and calls nobody.
                      handle.Dispose();
                      f.table["a"] = 5;
                  },
                  {}},
        WriteCase{"disposing the first of two leaves the second",
                  [](Fixture& f) {
                      auto first = f.table.RegistCallback("a", f.Recorder("x"));
                      f.Regist("a", f.Recorder("y"));
                      f.table["a"] = 1;
                      first.Dispose();
                      f.table["a"] = 2;
                  },
                  {"x=1", "y=1", "y=2"}},
        WriteCase{"disposing a handle twice, then dropping it, releases once",
                  [](Fixture& f) {
                      // One Callback registered twice gives two equal registrations. If a repeated
                      // Dispose released by equality, it would take the second one too and the log
                      // would be empty instead of "x=3".
                      States::Callback same = f.Recorder("x");
                      auto first = f.table.RegistCallback("a", same);
                      f.Regist("a", same);
                      first.Dispose();
                      first.Dispose();
                      { auto moved = std::move(first); }
                      f.table["a"] = 3;
                  },
                  {"x=3"}},
        WriteCase{"a dropped handle releases its registration",
                  [](Fixture& f) {
                      { auto dropped = f.table.RegistCallback("a", f.Recorder("x")); }
                      // The handle for x went out of scope at the brace above, so y is the only
                      // registration left when the write comes.
                      f.Regist("a", f.Recorder("y"));
                      f.table["a"] = 1;
                  },
                  {"y=1"}},
        WriteCase{"releasing a callback the key never had changes nothing",
                  [](Fixture& f) {
                      States::Callback x = f.Recorder("x");
                      // The key has no registrations at all here; two lines further down the key
                      // has one, but a different one. Both releases must pass without an error and
                      // leave y in place.
                      f.table.ReleaseCallback("never", x);
                      f.Regist("a", f.Recorder("y"));
                      f.table.ReleaseCallback("a", x);
                      f.table["never"] = 1;
                      f.table["a"] = 2;
                  },
                  {"y=2"}},
        WriteCase{"release removes the most recently added equal registration",
                  [](Fixture& f) {
                      States::Callback x = f.Recorder("x");
                      f.Regist("a", x);
                      f.Regist("a", f.Recorder("y"));
                      f.Regist("a", x);
                      // The registrations are x, y, x. Removing the last x leaves x, y; removing
                      // the first would leave y, x and log "y=1" before "x=1".
                      f.table.ReleaseCallback("a", x);
                      f.table["a"] = 1;
                  },
                  {"x=1", "y=1"}},
        WriteCase{"releasing a function by name removes the registration made with it",
                  [](Fixture& f) {
                      f.Regist("a", NoteFree);
                      f.Regist("a", Noter{"n1"});
                      f.Regist("a", Noter{"n2"});
                      // NoteFree was registered by its bare name and is released by its address;
                      // both are the same function pointer, so they match.
                      f.table.ReleaseCallback("a", &NoteFree);
                      // This Noter is a new object equal to the registered one by name, so n1 goes
                      // and n2 stays.
                      f.table.ReleaseCallback("a", Noter{"n1"});
                      f.table["a"] = 1;
                  },
                  {"n2=1"}},
        WriteCase{"a captureless lambda is the same callback wherever it is passed; a capturing one only as one Callback",
                  [](Fixture& f) {
                      // Kept in a variable so that the same lambda can be passed to the
                      // registration and to the release, each call making its own Callback from
                      // it.
                      const auto plain = [](int v) { g_calls->push_back("plain=" + std::to_string(v)); };
                      f.Regist("a", plain);
                      f.Regist("a", f.Recorder("x"));
                      f.table.ReleaseCallback("a", plain);
                      f.table.ReleaseCallback("a", f.Recorder("x"));  // made anew: another callback
                      f.table["a"] = 1;
                  },
                  {"x=1"}},
        WriteCase{"after ClearAllCallback nobody is notified until a new registration",
                  [](Fixture& f) {
                      f.Regist("a", f.Recorder("x"));
                      f.Regist("b", f.Recorder("y"));
                      // Drops the registrations of both keys although their handles are still held
                      // in `kept`. The registration of z afterwards shows that the table can still
                      // be used.
                      f.table.ClearAllCallback();
                      f.table["a"] = 1;
                      f.table["b"] = 1;
                      f.Regist("a", f.Recorder("z"));
                      f.table["a"] = 2;
                  },
                  {"z=2"}},
        WriteCase{"releases that drop most registrations keep the rest in order, each still released by its handle",
                  [](Fixture& f) {
                      std::vector<States::NotifyDisposer> handles;
                      for (const char* name : {"a", "b", "c", "d", "e", "f"}) handles.push_back(f.table.RegistCallback("k", f.Recorder(name)));
                      // Of a to f this releases a, c, d and f, so four of six go and b and e
                      // remain, in that order.
                      for (size_t i : {0u, 2u, 3u, 5u}) handles[i].Dispose();
                      f.table["k"] = 1;
                      // The handle of e must still find its own registration after its neighbours
                      // have gone. With g appended, the next write calls b, then g.
                      handles[4].Dispose();
                      f.Regist("k", f.Recorder("g"));
                      f.table["k"] = 2;
                  },
                  {"b=1", "e=1", "b=2", "g=2"}},
        WriteCase{"releasing oldest first, as a view ends its objects, keeps the rest in order, also when a write held the releases back",
                  [](Fixture& f) {
                      std::vector<States::NotifyDisposer> handles;
                      for (const char* name : {"a", "b", "c", "d", "e"}) handles.push_back(f.table.RegistCallback("k", f.Recorder(name)));
                      handles[0].Dispose();
                      handles[1].Dispose();
                      f.table["k"] = 1;
                      // This callback comes last, after c, d and e. The write of 2 has therefore
                      // called c before c is released, and the release shows from the next write
                      // on. With d released after that, the write of 3 reaches e alone.
                      f.Regist("k", [&handles](int v) {
                          if (v == 2) handles[2].Dispose();
                      });
                      f.table["k"] = 2;
                      handles[3].Dispose();
                      f.table["k"] = 3;
                  },
                  {"c=1", "d=1", "e=1", "c=2", "d=2", "e=2", "e=3"}},
        WriteCase{"a handle whose registration was released by callback releases nothing more",
                  [](Fixture& f) {
                      States::Callback x = f.Recorder("x");
                      f.Regist("a", x);
                      f.Regist("a", f.Recorder("y"));
                      // The registrations are now x, y, x, and this handle belongs to the last
                      // one. ReleaseCallback below removes exactly that one, so the handle has
                      // nothing left to release.
                      auto latest = f.table.RegistCallback("a", x);
                      f.table.ReleaseCallback("a", x);
                      f.table["a"] = 1;
                      latest.Dispose();  // its registration is gone already: the first x stays
                      f.table["a"] = 2;
                  },
                  {"x=1", "y=1", "x=2", "y=2"}},
        WriteCase{"clearing every callback inside a write lets that write finish; later writes call nobody",
                  [](Fixture& f) {
                      f.Regist("a", f.Recorder("x"));
                      // Stands between x and y on purpose: y comes after the clearing and is still
                      // called, because the write in progress finishes with the callbacks it
                      // started with.
                      f.Regist("a", [&f](int) { f.table.ClearAllCallback(); });
                      f.Regist("a", f.Recorder("y"));
                      f.table["a"] = 1;
                      f.table["a"] = 2;
                  },
                  {"x=1", "y=1"}},
        WriteCase{"a callback registered before its key exists runs on the first write",
                  [](Fixture& f) {
                      f.Regist("later", f.Recorder("x"));
                      f.table["later"] = 7;
                  },
                  {"x=7"}},
        WriteCase{"inherited map operations notify nobody",
                  [](Fixture& f) {
                      f.Regist("a", f.Recorder("x"));
                      // None of these calls assigns through the indexer, which is the path that
                      // notifies. Code that fills or empties the table through them must not count
                      // on callbacks running.
                      f.table.Add("a", 1);
                      f.table.erase("a");
                      f.table.insert({"a", 2});
                      f.table.insert_or_assign("a", 3);
                      f.table.clear();
                      f.table.emplace("a", 4);
                  },
                  {}},
        WriteCase{"a registration made inside a callback is called from the next write on",
                  [](Fixture& f) {
                      // Each write adds one more "late". The first write adds it too late to be
                      // called; the second calls it once, and the one added during that second
                      // write is not called either.
                      f.Regist("a", [&f](int) { f.Regist("a", f.Recorder("late")); });
                      f.Regist("a", f.Recorder("x"));
                      f.table["a"] = 1;
                      f.table["a"] = 2;
                  },
                  {"x=1", "x=2", "late=2"}},
        WriteCase{"a release made inside a callback takes effect from the next write on",
                  [](Fixture& f) {
                      // The first callback needs the handle of a registration made after it, so
                      // the handle goes into a shared slot that is filled once y has been
                      // registered.
                      auto later = std::make_shared<std::optional<States::NotifyDisposer>>();
                      // Runs before y in the same write, yet y is still called with 1. In the
                      // second write y is gone, and disposing the same handle again does nothing.
                      f.Regist("a", [later](int) { (*later)->Dispose(); });
                      *later = f.table.RegistCallback("a", f.Recorder("y"));
                      f.table["a"] = 1;
                      f.table["a"] = 2;
                  },
                  {"y=1"}},
        WriteCase{"a nested write completes before the outer callbacks go on",
                  [](Fixture& f) {
                      f.Regist("a", f.Recorder("a1"));
                      // Writing 2 to "a" stores 20 in "b" and runs b1 before control returns to
                      // the loop over a's callbacks, so "b1=20" is logged between a1 and a3.
                      f.Regist("a", [&f](int v) { f.table["b"] = v * 10; });
                      f.Regist("a", f.Recorder("a3"));
                      f.Regist("b", f.Recorder("b1"));
                      f.table["a"] = 2;
                  },
                  {"a1=2", "b1=20", "a3=2"}},
        WriteCase{"each callback receives the value of its own write",
                  [](Fixture& f) {
                      // The write of 1 starts a nested write of 2, in which x logs first. The
                      // outer write then goes on and x receives 1, not the 2 that is stored by
                      // then. The test on v ends the recursion after one level.
                      f.Regist("a", [&f](int v) {
                          if (v == 1) f.table["a"] = 2;
                      });
                      f.Regist("a", f.Recorder("x"));
                      f.table["a"] = 1;
                  },
                  {"x=2", "x=1"}}));

// The value is stored before the first callback runs, so an exception from a callback leaves the
// table already changed. Callers that catch it must not assume that the write was undone.
TEST(NotifyDictionary, FailingCallbackPropagatesWithTheValueStoredAndSkipsTheRest) {
    Fixture f;
    f.Regist("a", f.Recorder("x"));
    f.Regist("a", [](int) { throw std::runtime_error("subscriber failed"); });
    f.Regist("a", f.Recorder("z"));
    EXPECT_THROW(f.table["a"] = 4, std::runtime_error);
    // The const indexer returns the value itself, whereas the non-const one returns an object that
    // can also be assigned to. std::as_const selects the plain read.
    EXPECT_EQ(std::as_const(f.table)["a"], 4);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"x=4"}));
}

TEST(NotifyDictionary, MissingKeyReadIsAnErrorNamingTheKeyAndCreatesNothing) {
    States table;
    table.Add("present", 1);
    // Tries both read paths, the const indexer and the non-const one converted to int. The second
    // must fail without inserting a default value, as the operator of std::unordered_map would.
    for (auto read : std::vector<std::function<int()>>{[&] { return std::as_const(table)["IsOpenDoor"]; },
                                                        [&] { return static_cast<int>(table["IsOpenDoor"]); }}) {
        try {
            read();
            FAIL() << "expected a missing-key error";
        } catch (const KeyNotFoundError& e) {
            EXPECT_EQ(e.Key(), "IsOpenDoor");
            // The message has to carry the key in single quotes, so that a misspelt state name can
            // be found from the log alone.
            EXPECT_NE(std::string(e.what()).find("'IsOpenDoor'"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(table.size(), 1u);
    EXPECT_FALSE(table.contains("IsOpenDoor"));
}

TEST(NotifyDictionary, AddOfAPresentKeyFailsAndKeepsTheValue) {
    States table;
    table.Add("a", 1);
    // Add refuses a present key, while assigning through the indexer overwrites it. The first
    // value, 1, must survive the failed call.
    EXPECT_THROW(table.Add("a", 2), DuplicateKeyError);
    EXPECT_EQ(std::as_const(table)["a"], 1);
}

TEST(NotifyDictionary, ReadsThroughTheIndexerSeeTheStoredValue) {
    States table;
    table["a"] = 3;
    // Both sides are indexer results, so this must copy the value 3 into "b" and not merely make
    // one accessor stand for the other.
    table["b"] = table["a"];
    const int a = table["a"];
    EXPECT_EQ(a, 3);
    EXPECT_EQ(std::as_const(table)["b"], 3);
    EXPECT_TRUE(table["a"] == 3);
}

// A copy that took the callbacks along would notify the subscribers of the original about writes
// to another table.
TEST(NotifyDictionary, CopiesHoldTheValuesButNotTheCallbacks) {
    Fixture f;
    f.table.Add("a", 1);
    f.Regist("a", f.Recorder("x"));
    const std::unordered_map<std::string, int> plain = f.table;
    States copy = f.table;
    // Changes the copy alone: the original and the plain map keep 1, and the callback registered
    // on the original stays silent.
    copy["a"] = 2;
    EXPECT_EQ(plain.at("a"), 1);
    EXPECT_EQ(std::as_const(copy)["a"], 2);
    EXPECT_EQ(std::as_const(f.table)["a"], 1);
    EXPECT_TRUE(f.calls.empty());
}

TEST(NotifyDictionary, DisposingAfterTheTableIsGoneDoesNothing) {
    // Held by pointer so that the table can be destroyed while the handle is still alive, the
    // reverse of the order in Fixture.
    auto table = std::make_unique<States>();
    auto handle = table->RegistCallback("a", [](int) {});
    table.reset();
    handle.Dispose();  // must not reach the destroyed table
}

}  // namespace
