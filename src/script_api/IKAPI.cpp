/*
 * Exposes the joints and solvers of inverse kinematics to scripts. Templates register what a
 * family shares, first for the base class and then for each derived one, and return the wrapper so
 * that factories and special members can be chained on. Names come from declareIKTypes, which has
 * to run before registerIKAPI. Bone must be known by then too, as the joint factories take bones.
 */
#include "script_api/IKAPI.h"

#include "animation/Bone.h"
#include "animation/ik/CCDIKSolver.h"
#include "animation/ik/LimitedIKJoints.h"
#include "runtime/script/ScriptClass.h"

namespace Zorvik {

namespace {

using Vector = const Vector3&;

// Pointers are taken from IKJoint, so T must be that class or derive from it. Accessors that only
// some joints have are chained on by the callers.
template <class T>
ScriptClass<T> registerIKJointMembers(asIScriptEngine& engine, const char* name) {
    ScriptClass<T> type(engine, name);
    type.counted()
        .template derivesFrom<IKJoint>("IKJoint")
        .method("void set_pivot(const Vector3 &in)", &IKJoint::set_pivot)
        .method("const Vector3& get_pivot() const", &IKJoint::get_pivot)
        .method("void set_axis(const Vector3 &in)", &IKJoint::set_axis)
        .method("Vector3 get_axis() const", &IKJoint::get_axis);
    return type;
}

// Takes the twist accessors from T itself, so a joint class only has to offer members with these
// names.
template <class T>
ScriptClass<T> registerTwistingJoint(asIScriptEngine& engine, const char* name) {
    return registerIKJointMembers<T>(engine, name)
        .method("void set_minTwistSpan(zFloat t)", &T::set_minTwistSpan)
        .method("zFloat get_minTwistSpan() const", &T::get_minTwistSpan)
        .method("void set_maxTwistSpan(zFloat t)", &T::set_maxTwistSpan)
        .method("zFloat get_maxTwistSpan() const", &T::get_maxTwistSpan);
}

void registerIKJointAPI(asIScriptEngine& engine) {
    registerIKJointMembers<IKJoint>(engine, "IKJoint");

    // The third vector means nothing, but scripts pass it.
    registerIKJointMembers<AngularIKJoint>(engine, "AngularIKJoint")
        .factory("AngularIKJoint@ f(Bone@+ parent, Bone@+ child, const Vector3 &in pivot, const Vector3 &in axis, "
                 "const Vector3 &in unused, const Vector3 &in lower = Vector3(), const Vector3 &in upper = Vector3())",
                 [](Bone* parent, Bone* child, Vector pivot, Vector axis, Vector, Vector lower, Vector upper) {
                     // Seven script arguments become six constructor arguments, because the fifth
                     // is dropped; that mismatch is why a lambda stands here and not a list of
                     // types. A script call with parent, child, pivot, axis and one more vector
                     // passes on the first four, followed by Vector3() for both limits.
                     return makeShared<AngularIKJoint>(parent, child, pivot, axis, lower, upper);
                 })
        .method("void set_lowerlimits(const Vector3 &in)", &AngularIKJoint::set_lowerlimits)
        .method("const Vector3& get_lowerlimits() const", &AngularIKJoint::get_lowerlimits)
        .method("void set_upperlimits(const Vector3 &in)", &AngularIKJoint::set_upperlimits)
        .method("const Vector3& get_upperlimits() const", &AngularIKJoint::get_upperlimits);

    // The eight types stand for the two bones, pivot, axis, minimum and maximum twist and the two
    // swings. The four floats look alike to the compiler, so a swapped pair in the declaration
    // would go unnoticed.
    registerTwistingJoint<ConeTwistIKJoint>(engine, "ConeTwistIKJoint")
        .factory<Bone*, Bone*, Vector, Vector, float, float, float, float>(
            "ConeTwistIKJoint@ f(Bone@+ parent, Bone@+ child, const Vector3 &in pivot, const Vector3 &in axis, zFloat minTwist, "
            "zFloat maxTwist, zFloat swing1, zFloat swing2)")
        .method("void set_swingSpan1(zFloat s)", &ConeTwistIKJoint::set_swingSpan1)
        .method("zFloat get_swingSpan1() const", &ConeTwistIKJoint::get_swingSpan1)
        .method("void set_swingSpan2(zFloat s)", &ConeTwistIKJoint::set_swingSpan2)
        .method("zFloat get_swingSpan2() const", &ConeTwistIKJoint::get_swingSpan2);

    // Takes the same first six arguments as the cone twist and has no swing.
    registerTwistingJoint<HingeIKJoint>(engine, "HingeIKJoint")
        .factory<Bone*, Bone*, Vector, Vector, float, float>(
            "HingeIKJoint@ f(Bone@+ parent, Bone@+ child, const Vector3 &in pivot, const Vector3 &in axis, zFloat minTwist, "
            "zFloat maxTwist)");
}

// Includes the reference counting. The members belong to IKSolver, so a derived solver adds only
// its factory and its cast.
template <class T>
ScriptClass<T> registerIKSolverMembers(asIScriptEngine& engine, const char* name) {
    return ScriptClass<T>(engine, name)
        .counted()
        .method("void set_target(const Vector3& in)", &IKSolver::set_target)
        .method("Vector3 get_target() const", &IKSolver::get_target)
        .method("void set_tolerance(float p)", &IKSolver::set_tolerance)
        .method("float get_tolerance() const", &IKSolver::get_tolerance)
        .method("void set_maxiterations(zUInt m)", &IKSolver::set_maxiterations)
        .method("zUInt get_maxiterations() const", &IKSolver::get_maxiterations)
        .method("void disable()", &IKSolver::disable)
        .method("void enable()", &IKSolver::enable)
        .method("bool enabled() const", &IKSolver::enabled)
        .method("void disableRotationLimits()", &IKSolver::disableRotationLimits)
        .method("void enableRotationLimits()", &IKSolver::enableRotationLimits)
        .method("bool rotationLimitsEnabled() const", &IKSolver::rotationLimitsEnabled);
}

} // namespace

// No declaration here refers to another, so the list may be in any order.
void declareIKTypes(asIScriptEngine& engine) {
    for (const char* name :
         {"IKJoint", "IKSolver", "AngularIKJoint", "ConeTwistIKJoint", "HingeIKJoint", "CCDIKSolver"})
        declareReferenceType(engine, name);
}

void registerIKAPI(asIScriptEngine& engine) {
    registerIKJointAPI(engine);
    // The base solver gets no factory here, so CCDIKSolver is the one that scripts can construct
    // through these calls.
    registerIKSolverMembers<IKSolver>(engine, "IKSolver");
    registerIKSolverMembers<CCDIKSolver>(engine, "CCDIKSolver")
        .factory<>("CCDIKSolver@ f()")
        .derivesFrom<IKSolver>("IKSolver");
}

} // namespace Zorvik
