/*
 * Checks the binding helper by registering two counted C++ classes and driving them from scripts.
 * The fixture declares all type names, binds the classes, and at the end shuts the host down and
 * expects no object to be left. The static count of living nodes, which scripts can read as
 * `alive`, ties the tests together: each wrong reference shows up there as a node too many or too
 * few. The last test adds bindings that are wrong on purpose and expects one report for each.
 */
#include "runtime/script/ScriptClass.h"

#include "core/Event.h"
#include "core/math/Vector3.h"
#include "runtime/script/ASScriptHandle.h"
#include "runtime/script/BindingCheck.h"
#include "support/ScriptFixture.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(ScriptTest, RegistrationLogsNothing) {
    EXPECT_THAT(log.lines(), IsEmpty());
    // The engine judges the configuration as a whole only when the first script is built.
    EXPECT_TRUE(run(""));
}

TEST_F(ScriptTest, EveryDeclarationMatchesItsCppSignature) {
    // Adds a failure for each mismatch instead of stopping at the first, so one run shows them
    // all.
    for (const std::string& mismatch : findBindingMismatches(engine()))
        ADD_FAILURE() << mismatch;
}

namespace {

/// A second base, so that its members lie behind an offset.
struct Tagged {
    virtual ~Tagged() = default;
    [[nodiscard]] virtual int doubledTag() const { return 2 * tag; }
    int tag = 7;
};

// Tagged is the second base, so calling its `doubledTag` on a Node needs the pointer to be
// shifted. A binding that passed the address unchanged would read the wrong memory.
struct Node : zRefBase, Tagged {
    static inline int alive = 0;

    Node() { ++alive; }
    // Delegates to the default constructor, which does the counting, so the node is counted once.
    explicit Node(const SharedPtr<Node>& first) : Node() { child = first; }
    ~Node() override { --alive; }

    void setChild(SharedPtr<Node> node) { child = std::move(node); }
    [[nodiscard]] const SharedPtr<Node>& getChild() const { return child; }
    [[nodiscard]] const String& getName() const { return name; }
    // Mixes a handle taken as a reference, a class by value, a float and an output, so that an
    // adapter which confuses their order or size gives a wrong sum or vector.
    Vector3 measure(const Node& other, Vector3 scale, float extra, int& sum) const {
        sum = tag + other.tag;
        return scale * extra;
    }

    SharedPtr<Node> child;
    SharedPtr<ASScriptHandle> userRef;
    String name = "node";
    Event poked;
};

struct Leaf : Node {};

class BindingTest : public ScriptTest {
protected:
    BindingTest() {
        // The names come first because the engine must know a type before it can parse a
        // declaration that mentions it, such as the `PokeEvent` property of Node.
        declareReferenceType(engine(), "Node");
        declareReferenceType(engine(), "Leaf");
        declareNoHandleType(engine(), "PokeEvent");
        registerEvent(engine(), "PokeEvent", "Action");
        // The declarations differ in spacing and in how handles are passed. In `has`, the default
        // `max(1, 2)` contains a comma that must not be taken for the end of a parameter.
        ScriptClass<Node>(engine(), "Node")
            .counted()
            .factory<>("Node@ f()")
            .factory<const SharedPtr<Node>&>("Node @f(Node@)")
            .factory("Node@+ f(int)", [](int) { return makeShared<Node>(); })
            .method("int doubledTag() const", &Node::doubledTag)
            .method("void set_child(Node@)", &Node::setChild)
            .method("Node@+ get_child() const", &Node::getChild)
            .method("Node@ peek()", [](Node& node) { return node.child.get(); })
            .method("Node@ self()", [](Node& node) -> Node& { return node; })
            .method("Node@ spawn(Node@)", [](Node&, Node&) { return new Node; })
            .method("Node@+ owned()", [](Node&) { return Owned<Node>{makeShared<Node>().detach()}; })
            .method("bool has(const Node@ other, int = max(1, 2), Node@ = null)",
                    [](Node& node, const Node* other, int, Node*) { return node.child == other; })
            .method("String@+ get_name()", &Node::getName)
            .method("Vector3 measure(const Node@, Vector3, zFloat, int &out) const", &Node::measure)
            .method("void set_userRef(iRefObj@)",
                    [](Node& node, asIScriptObject* object) { node.userRef = new ASScriptHandle(object); })
            .method("iRefObj@ get_userRef()", [](Node& node) { return node.userRef->get(); })
            .method("void poke()", [](Node& node) { node.poked.fire(); })
            .method("void bump()", [](Node& node) { ++node.tag; })
            .property("int tag", &Node::tag)
            .property("PokeEvent poked", &Node::poked);
        // The stated base is what lets scripts assign a Leaf to a Node handle and cast it back.
        ScriptClass<Leaf>(engine(), "Leaf").counted().counted().factory<>("Leaf@ f()").derivesFrom<Node>("Node");
        // Const for scripts, so they can read the count but not change it.
        ScriptGlobals(engine()).property("const int alive", &Node::alive);
    }

    ~BindingTest() override {
        // Has to precede the check, because script globals and cycles may hold nodes until the
        // engine is gone. The counter is static, so a leak would also upset the tests that follow.
        host.reset();
        EXPECT_EQ(Node::alive, 0);
    }
};

} // namespace

TEST_F(BindingTest, EveryWayOfPassingAHandleKeepsTheCount) {
    EXPECT_THAT(findBindingMismatches(engine()), IsEmpty());
    // The root and its child make 2. Each round passes handles in every way and drops the nodes
    // that `spawn` and `owned` create, so the count must be back at 2; three rounds let an error
    // of one add up. Clearing the child leaves 1, and the member of `Owner` makes it 2 again.
    EXPECT_TRUE(run(R"(
        Node root(Node(1));
        for (int i = 0; i < 3; ++i) {
            Node@ child = root.child;
            check(child is root.peek() && child.self() is child && root.has(child, 0, root) && !root.has(null));
            @root.child = child;
            root.spawn(child);
            root.owned();
            check(alive == 2);
        }
        @root.child = null;
        check(alive == 1 && root.child is null && root.peek() is null);
        Owner owner;
        check(alive == 2);
    )",
                    "class Owner { Node member; }"));
    // Checked without a collection first, so the counts alone must have freed every node.
    EXPECT_EQ(Node::alive, 0);
}

TEST_F(BindingTest, AdaptedCallCarriesValuesAndRefusesNull) {
    // The sum is 7 + 3 = 10, the scaled vector (2, 4, 6), and the doubled tag of `b` 2 * 3 = 6.
    // Changing the text obtained from `a.name` must not reach the field.
    EXPECT_TRUE(run(R"(
        Node a, b;
        b.tag = 3;
        int sum;
        check(a.measure(b, Vector3(1, 2, 3), 2, sum) == Vector3(2, 4, 6) && sum == 10 && b.doubledTag() == 6);
        a.name.toUpperCase();
        check(a.name == "node");
    )"));

    // The method takes the other node by reference, which can't be null, so the call has to end in
    // a script exception before C++ is entered.
    EXPECT_FALSE(run("Node a; int sum; a.measure(null, Vector3(), 1, sum);"));
    EXPECT_THAT(log.warnings(), ElementsAre("Exception while running script: Null pointer access"));
    // The failed call must release its locals too.
    EXPECT_EQ(Node::alive, 0);
}

TEST_F(BindingTest, CastsFollowTheDynamicType) {
    // A cast gives null for a plain Node and for a null handle. The final count of 1 also shows
    // that the temporary Node of the failed cast was released.
    EXPECT_TRUE(run(R"(
        Leaf leaf;
        Node@ node = leaf;
        check(cast<Leaf>(node) is leaf && cast<Leaf>(Node()) is null);
        @node = null;
        check(cast<Leaf>(node) is null && alive == 1);
    )"));
}

TEST_F(BindingTest, CallbackOnAnEngineObjectDoesNotKeepItAlive) {
    // The nodes are globals, so they last from one call to the next. The first poke raises the
    // target's tag from 7 to 8; then the last handle to it is dropped while the subscription
    // stays.
    EXPECT_TRUE(build(R"(
        Node source;
        Node@ target = Node();
        void subscribe() { source.poked += Action(target.bump); source.poke(); check(target.tag == 8); @target = null; }
        void poke() { check(alive == 1); source.poke(); }
    )"));
    EXPECT_TRUE(call("void subscribe()"));
    engine().GarbageCollect();
    // Finds `alive` at 1, the source, if the subscription holds no reference. Firing the event
    // with its target gone must then do nothing and log nothing.
    EXPECT_TRUE(call("void poke()"));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(BindingTest, UserReferenceLivesWithItsOwnerAndACycleEndsAtShutdown) {
    // Setting the reference to null destroys the first tag at once. The second one and the node
    // then hold each other, one link of the cycle running through C++.
    EXPECT_TRUE(run(R"(
        Node node;
        @node.userRef = Tag("replaced");
        @node.userRef = null;
        check(node.userRef is null);
        Tag tag("cyclic");
        @tag.owner = node;
        @node.userRef = tag;
        check(node.userRef is tag);
    )",
                    R"(
        class Tag : iRefObj { Tag(const String& in n) { name = n; } ~Tag() { echo(name); } String name; Node@ owner; }
    )"));
    engine().GarbageCollect();
    // The collection leaves the cycle alone, so just the replaced tag has been destroyed by now.
    EXPECT_THAT(log.lines(), ElementsAre("replaced"));
    // Shutting the host down must break the cycle, which runs the destructor of the second tag.
    host.reset();
    EXPECT_THAT(log.lines(), ElementsAre("replaced", "cyclic"));
}

TEST_F(BindingTest, SignatureCheckFindsEachKindOfMismatch) {
    // These bindings are compared and never called. Most are named after their fault, so that the
    // report can be recognised by the name in its declaration.
    ScriptClass<Node>(engine(), "Node")
        .method("void few(int, int)", [](Node&, int) {})
        .method("void many()", [](Node&, int) {})
        .method("void floatForInt(int)", [](Node&, float) {})
        .method("void doubleForFloat(zFloat)", [](Node&, double) {})
        .method("void valueForReference(const Vector3 &in)", [](Node&, Vector3) {})
        .method("void referenceForValue(Vector3)", [](Node&, const Vector3&) {})
        .method("void derivedForBase(Node@)", [](Node&, Leaf*) {})
        .method("void constForOut(int &out)", [](Node&, const int&) {})
        .method("void shiftedObject()", [](Tagged&) {})
        .method("const Vector3& valueResult()", [](Node&) { return Vector3(); })
        .method("Leaf@ baseResult()", [](Node& node) { return &node; })
        .method("int noResult()", [](Node&) {})
        .method("const String& uncountedResult()", &Node::getName)
        .factory("Node@ f(bool)", [](bool) { return new Node; })
        .property("zFloat wrongField", &Node::tag)
        .property("String uncountedField", &Node::name);
    // Goes straight to the engine and past the registry, so it can be found only by walking the
    // engine's own list.
    engine().RegisterGlobalFunction("void bypassed()", asFUNCTION(+[] {}), asCALL_CDECL);

    std::vector<testing::Matcher<std::string>> expected;
    // The order matters: methods and the factory as they were bound, then the properties, then the
    // bypassed function. The factory has no telling name, so it is recognised by the `SharedPtr`
    // in its message. One report more or less fails the test.
    for (const char* name : {"few", "many", "floatForInt", "doubleForFloat", "valueForReference", "referenceForValue",
                             "derivedForBase", "constForOut", "shiftedObject", "valueResult", "baseResult", "noResult",
                             "uncountedResult", "SharedPtr", "wrongField", "uncountedField", "bypassed"})
        expected.push_back(HasSubstr(name));
    EXPECT_THAT(findBindingMismatches(engine()), testing::ElementsAreArray(expected));
}

} // namespace Zorvik::Test
