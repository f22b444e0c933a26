/*
 * Checks that script functions and methods can be added to an event and removed again, and that
 * the event drops them when their object, module or engine goes. A test lets run() compile the
 * shared listener code and add callbacks, then fires the event from C++. The lines that the
 * callbacks echo show which were reached and in which order.
 */
#include "runtime/script/ASDelegate.h"

#include "core/Event.h"
#include "runtime/script/ScriptClass.h"
#include "support/ScriptFixture.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The destructor fires the event again, to test firing from within a firing. leave() clears the
// global handle to its own object while it is still running.
const std::string LISTENERS = R"(
    void hello() { echo("hello"); }
    namespace Game {
        class Listener {
            String name;
            Listener(const String &in n) { name = n; }
            ~Listener() { echo("~" + name); fire(); }
            void hear() { echo(name); }
            void leave() { @::a = null; echo("leaving"); }
        }
    }
    Game::Listener@ a, b;
)";

class ASDelegateTest : public ScriptTest {
protected:
    ASDelegateTest() {
        ScriptGlobals(engine()).property("TimerEvent event", &event).function("void fire()", [] { current->fire(); });
        // The script's fire() is a lambda without captures, so it can reach the event only through
        // this static pointer.
        current = &event;
    }

    // Ends the engine while the event member still exists, because script destructors that run now
    // may fire it.
    ~ASDelegateTest() override { host.reset(); }

    /// What one firing logs.
    LogCapture::Lines fire() {
        // Drops the lines that the set-up or an earlier firing logged.
        log.clear();
        event.fire();
        return log.lines();
    }

    static inline Event* current = nullptr;
    Event event;
};

} // namespace

TEST_F(ASDelegateTest, RemovesOneEqualCallbackAtATime) {
    ASSERT_TRUE(run(R"(
        @a = Game::Listener("a"); @b = Game::Listener("b");
        event += hello; event += hello; event += Action(a.hear); event += null;
        event -= hello; event -= Action(b.hear); event -= Action(a.leave); event -= null;
    )",
                    LISTENERS + "void removeRest() { event -= hello; event -= Action(a.hear); }"));
    // Of two hellos one is removed. Action(b.hear) has another object and Action(a.leave) another
    // method, so neither matches a.hear, and null changes nothing. The callback added last is
    // called first, hence "a" before "hello".
    EXPECT_THAT(fire(), ElementsAre("a", "hello"));

    ASSERT_TRUE(call("void removeRest()"));
    EXPECT_THAT(fire(), IsEmpty());
    // With its last callback gone, nothing may stay attached to the script function.
    EXPECT_EQ(engine().GetModule("ZorvModule")->GetFunctionByName("hello")->GetUserData(), nullptr);
}

TEST_F(ASDelegateTest, ListenerThatDropsItselfIsNotCalledAgain) {
    // leave was added last and so runs first. It destroys the listener, since the event's
    // callbacks don't keep it alive, and hear is then skipped.
    ASSERT_TRUE(run(R"(@a = Game::Listener("a"); event += Action(a.hear); event += Action(a.leave);)", LISTENERS));
    engine().GarbageCollect();

    // Its destructor fires the event too, and must not reach it either.
    EXPECT_THAT(fire(), ElementsAre("leaving", "~a"));
    EXPECT_THAT(fire(), IsEmpty());
    EXPECT_FALSE(event.hasDelegates());
}

TEST_F(ASDelegateTest, CallbackThatThrowsIsCalledOnce) {
    ASSERT_TRUE(run("event += hello; event += function() { a.hear(); };", LISTENERS));

    EXPECT_THAT(fire(), testing::Contains("WARNING - Exception while running script: Null pointer access"));
    // The function, which called a method on the null handle a, was dropped after its exception;
    // hello stays.
    EXPECT_THAT(fire(), ElementsAre("hello"));
}

TEST_F(ASDelegateTest, EndsWithItsModule) {
    ASSERT_TRUE(run("event += hello;", LISTENERS));
    // The second run replaces the module that contained hello.
    ASSERT_TRUE(run(""));

    EXPECT_THAT(fire(), IsEmpty());
    EXPECT_FALSE(event.hasDelegates());
}

TEST_F(ASDelegateTest, OutlivesTheEngine) {
    // Mixes a script function, a script object's method and two callbacks that the script code
    // doesn't define itself.
    ASSERT_TRUE(run(R"(
        @a = Game::Listener("a");
        event += hello; event += Action(a.hear); event += showMouse; event += Action(text.toUpperCase);
    )",
                    LISTENERS + "String text;"));
    host.reset();
    // The listener's destructor fires the event while the engine shuts down, yet no callback adds
    // a line.
    EXPECT_THAT(log.lines(), ElementsAre("~a"));

    EXPECT_THAT(fire(), IsEmpty());
    EXPECT_FALSE(event.hasDelegates());
}

} // namespace Zorvik::Test
