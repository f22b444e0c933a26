/*
 * Makes sure that scripts can't store objects that live inside others and can't be held by a
 * handle. Two tables drive the first test: one gives an expression that reaches an object of each
 * such type, the other gives snippets that would keep one, with the message that must refuse each.
 * Every snippet is filled in for every type and built, never run. The second test does one such
 * store in a separate process and checks that the program carries on.
 */
#include "runtime/script/ScriptClass.h"
#include "support/ScriptFixture.h"
#include "support/ScriptProcess.h"

#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>

namespace Zorvik::Test {

namespace {

using testing::Contains;
using testing::HasSubstr;

/// Handles through which `EMBEDDED` reaches its objects. The scripts are built, never run.
constexpr const char* WORLD = R"(
    Control@ control;
    Window@ window;
    Timer@ timer;
    Animator@ animator;
    Proxy@ proxy;
    Ragdoll@ ragdoll;
    SliderJoint@ slider;
    HingeJoint@ hinge;
    SpringHingeJoint@ springHinge;
    UniversalJoint@ universal;
    ConeTwistJoint@ coneTwist;
    GenericJoint@ generic;
)";

/// An object of each embedded type.
const std::map<std::string, std::string> EMBEDDED = {
    {"AnimationEndedEvent", "animator.animationEnded"},
    {"AutoDisable", "proxy.autodisable"},
    {"CollisionEvent", "proxy.colliding"},
    {"ConeTwistAngularMotor", "coneTwist.angularmotor"},
    {"ControlInput", "control.Input"},
    {"ControllerAttachedEvent", "control.Input.controllerAttached()"},
    {"ControllerAxisEvent", "control.Input.controllerAxisMotion(ZCA_LEFTX)"},
    {"ControllerButtonEvent", "control.Input.controllerButtonDown(ZCB_ANY)"},
    {"ControllerDetachedEvent", "control.Input.controllerDetached()"},
    {"ControllerRemappedEvent", "control.Input.controllerRemapped()"},
    {"Damping", "proxy.damping"},
    {"EntityController", "animator.controller"},
    {"FrameEndedEvent", "animator.frameEnded"},
    {"GenericAngularMotor", "generic.angularmotor"},
    {"GenericLinearMotor", "generic.linearmotor"},
    {"HingeAngularMotor", "hinge.angularmotor"},
    {"Input", "window.Input"},
    {"KeyEvent", "window.Input.keys()"},
    {"KeyStateEvent", "window.Input.keyDown(ZK_a)"},
    {"MouseButtonEvent", "window.Input.mouseButtonDown(ZMB_ANY)"},
    {"MouseMoveEvent", "window.Input.mouseMove()"},
    {"MouseWheelEvent", "window.Input.mouseWheel()"},
    {"RagdollController", "ragdoll.controller"},
    {"ScriptEngine", "control.script"},
    {"SliderAngularMotor", "slider.angularmotor"},
    {"SliderLinearMotor", "slider.linearmotor"},
    {"SpringHingeAngularMotor", "springHinge.angularmotor"},
    {"StepEvent", "control.stepped"},
    {"TimerEvent", "timer.elapsed"},
    {"UniversalAngularMotor", "universal.angularmotor"},
    {"WindowFocusChangedEvent", "window.Input.windowFocusChanged()"},
    {"WindowResizeEvent", "window.Input.windowResize()"},
};

/// Source that would keep an embedded object, `$`, or a value of its type, `T`, and what the build says of it.
struct Holder {
    // `T` stands for the type and `$` for the expression that reaches the object. A snippet may
    // use either one.
    const char* source;
    // Part of a log line, in which `T` is replaced as well.
    const char* refusal;
};

// The refusals come from different places: containers that take a value of any type fail for want
// of a default constructor, templates reject the type itself, and a script class can't have such a
// member. Each snippet must fail while it is compiled, because nothing here is run.
const Holder HOLDERS[] = {
    {R"(void f() { Dictionary d; d.set("k", $); })", "No default constructor for object of type 'T'"},
    {R"(void f() { Dictionary d; d["k"] = $; })", "No default constructor for object of type 'T'"},
    {R"(void f() { Dictionary d; @d["k"] = $; })", "No default constructor for object of type 'T'"},
    {R"(void f() { Dictionary d = {{"k", $}}; })", "No default constructor for object of type 'T'"},
    {R"(void f() { Dictionary d; d.get("k", $); })", "No default constructor for object of type 'T'"},
    {R"(void f() { DictionaryValue v = $; })", "No default constructor for object of type 'T'"},
    {R"(void f() { Map<String, Dictionary> m; m["k"]["k"] = $; })", "No default constructor for object of type 'T'"},
    {R"(void f() { Array<T> a; })", "invalid template type 'Array<T>'"},
    {R"(void f() { Array<T@> a; })", "Object handle is not supported for this type"},
    {R"(void f() { Map<String, T> m; })", "invalid template type 'Map<String,T>'"},
    {R"(void f() { Map<T, int> m; })", "invalid template type 'Map<T,int>'"},
    {R"(void f() { weakref<T> w; })", "invalid template type 'weakref<T>'"},
    {R"(class Kept { T value; })", "Data type can't be 'T'"},
};

// For `StepEvent` and `control.stepped`, `Array<T> a;` becomes `Array<StepEvent> a;` and `d["k"] =
// $;` becomes `d["k"] = control.stepped;`.
std::string replaced(std::string text, const std::string& type, const std::string& object) {
    // Matches `T` as a whole word, so the letter inside a longer name stays. The type goes in
    // before the object, so the text of the object is never searched for `T`.
    text = std::regex_replace(text, std::regex("\\bT\\b"), type);
    // The dollar is escaped because a bare one would match the end of the text. The objects must
    // not contain a dollar either, since it has a special meaning in the replacement.
    return std::regex_replace(text, std::regex("\\$"), object);
}

// Searches the behaviours for one that gives up a reference. A type without any behaviours yields
// false.
bool isReleased(const asITypeInfo& type) {
    for (asUINT i = 0; i < type.GetBehaviourCount(); ++i) {
        asEBehaviours kind{};
        if (type.GetBehaviourByIndex(i, &kind) && kind == asBEHAVE_RELEASE)
            return true;
    }
    return false;
}

using EmbeddedTypesTest = ScriptTest;

} // namespace

// A script engine that took a reference to such an object couldn't let go of it, and would abort the program.
TEST_F(EmbeddedTypesTest, NothingThatHoldsAValueOfAnyTypeTakesOne) {
    // Sorts the registered types: those declared to have no handles, and reference types that lack
    // a release but were not declared so. Types that fit neither case are ignored.
    std::set<std::string> embedded;
    std::set<std::string> unreleased;
    for (asUINT i = 0; i < engine().GetObjectTypeCount(); ++i) {
        const asITypeInfo& type = *engine().GetObjectTypeByIndex(i);
        if (isNoHandleType(type))
            embedded.insert(type.GetName());
        else if ((type.GetFlags() & asOBJ_REF) && !isReleased(type))
            unreleased.insert(type.GetName());
    }
    // Compared with an empty set rather than tested for emptiness, so that a failure prints the
    // names. A type listed here would need to be declared as having no handles.
    EXPECT_EQ(unreleased, std::set<std::string>());
    std::set<std::string> listed;
    for (const auto& entry : EMBEDDED)
        listed.insert(entry.first);
    // Keeps the table complete: a newly registered type of this sort fails here until it gets an
    // entry, and so does an entry whose type is gone. Going on with a wrong list would prove
    // little, so the test stops.
    ASSERT_EQ(embedded, listed);

    for (const auto& [type, object] : EMBEDDED) {
        // Builds the bare expression first. If it were misspelt, every snippet below would be
        // refused for that reason and not because of the store.
        ASSERT_TRUE(build(String(WORLD, "void f() { ", object, "; }"))) << type;
        for (const auto& [source, refusal] : HOLDERS) {
            const std::string script = replaced(source, type, object);
            EXPECT_FALSE(build(String(WORLD, script.c_str()))) << script;
            // The message is checked as well as the failure, because a snippet could also fail
            // over some unrelated error.
            EXPECT_THAT(log.lines(), Contains(HasSubstr(replaced(refusal, type, object)))) << script;
            // Each snippet must produce its own message; without this, a line left by the one
            // before could satisfy the check.
            log.clear();
        }
    }
    // The counterpart to the refusals: a Dictionary still takes an ordinary int, and the engine
    // still builds and runs after all the failed builds.
    EXPECT_TRUE(run(R"(Dictionary d; d["k"] = 1; check(int(d["k"]) == 1);)"));
}

TEST_F(EmbeddedTypesTest, TheEngineRefusesToBuildAStoreOfOneAndRunsOn) {
    // The store stands on the third line of the script, which is the row that the message must
    // give.
    ScriptProcess zorvik(directory.write("main.as", R"(void main(Control@ control) {
    Dictionary d;
    d["e"] = control.stepped;
}
)"));
    ASSERT_TRUE(zorvik.readUntil("No default constructor for object of type 'StepEvent'. at row: 3"))
        << zorvik.output();
    // Waited for after the compiler's message, in the order in which the program writes the two.
    ASSERT_TRUE(zorvik.readUntil("Error loading main script")) << zorvik.output();
    // Asked last, since the process counts as having survived only once it has reported that the
    // main script failed.
    EXPECT_FALSE(zorvik.hasEnded());
}

} // namespace Zorvik::Test
