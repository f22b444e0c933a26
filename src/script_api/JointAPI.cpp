/*
 * Exposes the physics joints, their motors and the World methods that create them. Small templates
 * each add one group of members, such as limits, axes or pivots, and a function for each joint
 * combines the groups that it needs. Motors are registered as types of their own and then appear
 * as properties of their joint. Types must be declared by declareJointTypes first, and World,
 * Entity and the math types must be known as well. Joints get no factories of their own here:
 * scripts obtain them from the create methods of World.
 */
#include "script_api/JointAPI.h"

#include "physics/World.h"
#include "physics/joints/BallJoint.h"
#include "physics/joints/ConeTwistJoint.h"
#include "physics/joints/GearJoint.h"
#include "physics/joints/HingeJoint.h"
#include "physics/joints/SixDofJoints.h"
#include "physics/joints/SliderJoint.h"
#include "physics/joints/TwoAxisJoints.h"
#include "runtime/script/ScriptClass.h"
#include "scene/Entity.h"

namespace Zorvik {

namespace {

/// The last parameter of the members that address one degree of freedom.
constexpr const char* REQUIRED_DOF = "zUInt dofIndex";
// With this variant a script may leave the index out and address degree 0. It goes in as the last
// parameter, because AngelScript, like C++, wants defaults at the end.
constexpr const char* OPTIONAL_DOF = "zUInt dofIndex = 0";

// Starts each joint type: opens it, makes it counted and adds what Joint offers. The result is
// returned so that the caller can add the members of the concrete joint.
template <class T>
ScriptClass<T> registerJointMembers(asIScriptEngine& engine, const char* name) {
    ScriptClass<T> type(engine, name);
    type.counted()
        .method("void setBreakingThreshold(zFloat value)", &Joint::setBreakingThreshold)
        .method("zFloat getBreakingThreshold() const", &Joint::getBreakingThreshold)
        .method("void disable()", &Joint::disable)
        .method("void enable()", &Joint::enable)
        .method("bool enabled() const", &Joint::enabled);
    // Skipped for Joint itself, which needs no cast to its own type. The test is made at compile
    // time, so derivesFrom is not even instantiated in that case.
    if constexpr (!std::is_same_v<T, Joint>)
        type.template derivesFrom<Joint>("Joint");
    return type;
}

// The text in dof completes each declaration. With OPTIONAL_DOF the first one reads "void
// setLowerAngLimit(zFloat l, zUInt dofIndex = 0)". It has to be a std::string, since two C strings
// cannot be joined with a plus sign; the constants convert when they are passed in.
template <class T>
void registerAngularLimits(ScriptClass<T>& type, const std::string& dof) {
    type.method("void setLowerAngLimit(zFloat l, " + dof + ")", &T::setLowerAngLimit)
        .method("zFloat getLowerAngLimit(" + dof + ") const", &T::getLowerAngLimit)
        .method("void setUpperAngLimit(zFloat l, " + dof + ")", &T::setUpperAngLimit)
        .method("zFloat getUpperAngLimit(" + dof + ") const", &T::getUpperAngLimit);
}

// Adds linear limits to the angular ones. Both take their index in the same form, so a joint
// either demands it for all eight members or for none.
template <class T>
void registerSixDofMembers(ScriptClass<T>& type, const std::string& dof) {
    registerAngularLimits(type, dof);
    type.method("void setLowerLinLimit(zFloat l, " + dof + ")", &T::setLowerLinLimit)
        .method("zFloat getLowerLinLimit(" + dof + ") const", &T::getLowerLinLimit)
        .method("void setUpperLinLimit(zFloat l, " + dof + ")", &T::setUpperLinLimit)
        .method("zFloat getUpperLinLimit(" + dof + ") const", &T::getUpperLinLimit);
}

// The getters return copies, so a script changes an axis only through the setters.
template <class T>
void registerAxisPair(ScriptClass<T>& type) {
    type.method("void setAxis1(const Vector3& in axis)", &T::setAxis1)
        .method("Vector3 getAxis1() const", &T::getAxis1)
        .method("void setAxis2(const Vector3& in axis)", &T::setAxis2)
        .method("Vector3 getAxis2() const", &T::getAxis2);
}

// For joints that turn about two axes. A script can read the angles and the pivot but gets no
// setter for them here.
template <class T>
void registerTwoAxisMembers(ScriptClass<T>& type, const std::string& dof) {
    registerAngularLimits(type, dof);
    registerAxisPair(type);
    // This getPivot has the same declaration as the one in registerPivots, so a type can use only
    // one of the two templates. AngelScript refuses a second method with an identical signature.
    type.method("zFloat getAngle1() const", &T::getAngle1)
        .method("zFloat getAngle2() const", &T::getAngle2)
        .method("Vector3 getPivot() const", &T::getPivot);
}

// For joints that are mostly used with a single axis but keep one for each body.
template <class T>
void registerAxes(ScriptClass<T>& type) {
    registerAxisPair(type);
    // getAxis reads the first axis, so it returns the same as getAxis1. After setAxis1 and
    // setAxis2 with different values it tells nothing of the second.
    type.method("void setAxis(const Vector3& in axis)", &T::setAxis).method("Vector3 getAxis() const", &T::getAxis1);
}

// As with the axes, the short getter is an alias: getPivot and getPivot1 are bound to the same
// function. The short setter has a C++ function of its own.
template <class T>
void registerPivots(ScriptClass<T>& type) {
    type.method("void setPivot(const Vector3& in pivot)", &T::setPivot)
        .method("void setPivot1(const Vector3& in pivot)", &T::setPivot1)
        .method("void setPivot2(const Vector3& in pivot)", &T::setPivot2)
        .method("Vector3 getPivot() const", &T::getPivot1)
        .method("Vector3 getPivot1() const", &T::getPivot1)
        .method("Vector3 getPivot2() const", &T::getPivot2);
}

/// What the hinge and the cone twist have in common.
template <class T>
void registerLimitFactors(ScriptClass<T>& type) {
    // The pointers come from T, so the two joint classes need no common base for these members,
    // only the same names.
    type.method("void setAngularOnly(bool angularOnly)", &T::setAngularOnly)
        .method("bool getAngularOnly() const", &T::getAngularOnly)
        .method("void setSoftness(zFloat s)", &T::setSoftness)
        .method("zFloat getSoftness() const", &T::getSoftness)
        .method("void setBiasFactor(zFloat f)", &T::setBiasFactor)
        .method("zFloat getBiasFactor() const", &T::getBiasFactor)
        .method("void setRelaxationFactor(zFloat f)", &T::setRelaxationFactor)
        .method("zFloat getRelaxationFactor() const", &T::getRelaxationFactor);
}

// For motors that drive several degrees of freedom. The functions are those of SpeedMotor, so
// Motor must derive from it. A member pointer carries no default arguments, so the default index
// is given in the script declaration. No reference counting is added: a motor is a part of its
// joint and scripts cannot hold a handle to it.
template <class Motor>
void registerIndexedMotor(asIScriptEngine& engine, const char* name) {
    ScriptClass<Motor>(engine, name)
        .method("void enable(zUInt dofIndex = 0)", &SpeedMotor::enable)
        .method("void disable(zUInt dofIndex = 0)", &SpeedMotor::disable)
        .method("bool enabled(zUInt dofIndex = 0) const", &SpeedMotor::enabled)
        .method("void setTargetSpeed(zFloat s, zUInt dofIndex = 0)", &SpeedMotor::setTargetSpeed)
        .method("zFloat getTargetSpeed(zUInt dofIndex = 0) const", &SpeedMotor::getTargetSpeed)
        .method("void setMaxForce(zFloat f, zUInt dofIndex = 0)", &SpeedMotor::setMaxForce)
        .method("zFloat getMaxForce(zUInt dofIndex = 0) const", &SpeedMotor::getMaxForce);
}

// For motors with one degree of freedom, where scripts see no index. The lambdas make ordinary
// calls, so a default argument in C++ takes effect, which it would not through a member pointer.
template <class Motor>
void registerSingleMotor(asIScriptEngine& engine, const char* name) {
    ScriptClass<Motor>(engine, name)
        .method("void enable()", [](Motor& motor) { motor.enable(); })
        .method("void disable()", [](Motor& motor) { motor.disable(); })
        .method("bool enabled() const", [](const Motor& motor) { return motor.enabled(); })
        .method("void setTargetSpeed(zFloat s)", [](Motor& motor, float speed) { motor.setTargetSpeed(speed); })
        .method("zFloat getTargetSpeed() const", [](const Motor& motor) { return motor.getTargetSpeed(); })
        .method("void setMaxForce(zFloat f)", [](Motor& motor, float force) { motor.setMaxForce(force); })
        .method("zFloat getMaxForce() const", [](const Motor& motor) { return motor.getMaxForce(); });
}

// The joint with the most freedom in what can be set: limits, softness, damping and bounciness,
// along with two motors.
void registerGenericJoint(asIScriptEngine& engine) {
    registerIndexedMotor<GenericAngularMotor>(engine, "GenericAngularMotor");
    registerIndexedMotor<GenericLinearMotor>(engine, "GenericLinearMotor");

    auto type = registerJointMembers<GenericJoint>(engine, "GenericJoint");
    // The index is optional here, in line with the other indexed members of this joint, which
    // default to 0 too.
    registerSixDofMembers(type, OPTIONAL_DOF);
    // Linear softness, damping and bounciness are one value for the whole joint, while the angular
    // ones are set for each index. The setAxis overloads differ in the second argument: an index
    // sets one axis, a vector sets two at once. The motors are bound as data members that lie
    // inside the joint, so a script writes joint.angularmotor.enable(1) and acts on the joint's
    // own motor.
    type.method("zFloat getAngle(zUInt dofIndex = 0) const", &GenericJoint::getAngle)
        .method("zFloat getDistance(zUInt dofIndex = 0) const", &GenericJoint::getDistance)
        .method("void setSoftnessLin(zFloat s)", &GenericJoint::setSoftnessLin)
        .method("zFloat getSoftnessLin() const", &GenericJoint::getSoftnessLin)
        .method("void setDampingLin(zFloat d)", &GenericJoint::setDampingLin)
        .method("zFloat getDampingLin() const", &GenericJoint::getDampingLin)
        .method("void setBouncinessLin(zFloat b)", &GenericJoint::setBouncinessLin)
        .method("zFloat getBouncinessLin() const", &GenericJoint::getBouncinessLin)
        .method("void setDampingAng(zFloat d, zUInt dofIndex = 0)", &GenericJoint::setDampingAng)
        .method("zFloat getDampingAng(zUInt dofIndex = 0) const", &GenericJoint::getDampingAng)
        .method("void setSoftnessAng(zFloat s, zUInt dofIndex = 0)", &GenericJoint::setSoftnessAng)
        .method("zFloat getSoftnessAng(zUInt dofIndex = 0) const", &GenericJoint::getSoftnessAng)
        .method("void setBouncinessAng(zFloat b, zUInt dofIndex = 0)", &GenericJoint::setBouncinessAng)
        .method("zFloat getBouncinessAng(zUInt dofIndex = 0) const", &GenericJoint::getBouncinessAng)
        .method("Vector3 getAxis(zUInt dofIndex = 0) const", &GenericJoint::getAxis)
        .method("void setAxis(const Vector3 &in axis, zUInt dofIndex = 0)",
                overload<const Vector3&, uint32_t>(&GenericJoint::setAxis))
        .method("void setAxis(const Vector3 &in axis1, const Vector3 &in axis2)",
                overload<const Vector3&, const Vector3&>(&GenericJoint::setAxis))
        .property("GenericAngularMotor angularmotor", &GenericJoint::angularmotor)
        .property("GenericLinearMotor linearmotor", &GenericJoint::linearmotor);
}

/// The members for one kind of spring, whose names end in `kind`.
template <SpringJoint::Motion MOTION>
void registerSprings(ScriptClass<SpringJoint>& type, const std::string& kind) {
    // MOTION is a template argument so that the lambdas can use it without a capture. Script and
    // C++ order differ: setStiffnessAng(5, 2) becomes setStiffness(Angular, 2, 5), with the index
    // before the value. Enabling and disabling are one C++ function with a flag, and the getters
    // read a field of what getSpring returns. The index has no default, so scripts must say which
    // spring they mean.
    type.method("void enable" + kind + "(zUInt dofIndex)",
                [](SpringJoint& joint, uint32_t dof) { joint.enableSpring(MOTION, dof, true); })
        .method("void disable" + kind + "(zUInt dofIndex)",
                [](SpringJoint& joint, uint32_t dof) { joint.enableSpring(MOTION, dof, false); })
        .method("bool enabled" + kind + "(zUInt dofIndex) const",
                [](const SpringJoint& joint, uint32_t dof) { return joint.getSpring(MOTION, dof).enabled; })
        .method("void setStiffness" + kind + "(zFloat s, zUInt dofIndex)",
                [](SpringJoint& joint, float value, uint32_t dof) { joint.setStiffness(MOTION, dof, value); })
        .method("zFloat getStiffness" + kind + "(zUInt dofIndex) const",
                [](const SpringJoint& joint, uint32_t dof) { return joint.getSpring(MOTION, dof).stiffness; })
        .method("void setDamping" + kind + "(zFloat d, zUInt dofIndex)",
                [](SpringJoint& joint, float value, uint32_t dof) { joint.setDamping(MOTION, dof, value); })
        .method("zFloat getDamping" + kind + "(zUInt dofIndex) const",
                [](const SpringJoint& joint, uint32_t dof) { return joint.getSpring(MOTION, dof).damping; })
        .method("void setEquilibriumPoint" + kind + "(zUInt dofIndex)",
                [](SpringJoint& joint, uint32_t dof) { joint.setEquilibriumPoint(MOTION, dof); });
}

void registerSpringJoint(asIScriptEngine& engine) {
    // Kept in a named variable because the helpers take a reference that a temporary cannot bind
    // to.
    auto type = registerJointMembers<SpringJoint>(engine, "SpringJoint");
    // Limits demand the index here, as the spring members do.
    registerSixDofMembers(type, REQUIRED_DOF);
    // The suffix and the motion must fit together. "Ang" yields enableAng, setStiffnessAng and so
    // on, and "Lin" the same set for the linear springs.
    registerSprings<SpringJoint::Motion::Angular>(type, "Ang");
    registerSprings<SpringJoint::Motion::Linear>(type, "Lin");
}

// The motor of this joint aims at a rotation and not at a speed, so neither motor template fits
// and its members are written out.
void registerConeTwistJoint(asIScriptEngine& engine) {
    ScriptClass<ConeTwistAngularMotor>(engine, "ConeTwistAngularMotor")
        .method("void enable()", &ConeTwistAngularMotor::enable)
        .method("void disable()", &ConeTwistAngularMotor::disable)
        .method("bool enabled() const", &ConeTwistAngularMotor::enabled)
        .method("void setTargetRotation(const Quaternion &in rotation, zFloat dt)",
                &ConeTwistAngularMotor::setTargetRotation)
        .method("void setMaxForce(zFloat f)", &ConeTwistAngularMotor::setMaxForce)
        .method("zFloat getMaxForce() const", &ConeTwistAngularMotor::getMaxForce);

    // Shares softness, bias and relaxation with the hinge. Its limits are spans about the twist
    // and swing directions, so the indexed limit members are not used.
    auto type = registerJointMembers<ConeTwistJoint>(engine, "ConeTwistJoint");
    registerLimitFactors(type);
    type.method("zFloat getTwistAngle() const", &ConeTwistJoint::getTwistAngle)
        .method("bool isPastSwingLimit() const", &ConeTwistJoint::isPastSwingLimit)
        .method("void setSwingSpan1(zFloat l)", &ConeTwistJoint::setSwingSpan1)
        .method("zFloat getSwingSpan1() const", &ConeTwistJoint::getSwingSpan1)
        .method("void setSwingSpan2(zFloat l)", &ConeTwistJoint::setSwingSpan2)
        .method("zFloat getSwingSpan2() const", &ConeTwistJoint::getSwingSpan2)
        .method("void setTwistSpan(zFloat l)", &ConeTwistJoint::setTwistSpan)
        .method("zFloat getTwistSpan() const", &ConeTwistJoint::getTwistSpan)
        .method("void setDamping(zFloat f)", &ConeTwistJoint::setDamping)
        .method("zFloat getDamping() const", &ConeTwistJoint::getDamping)
        .property("ConeTwistAngularMotor angularmotor", &ConeTwistJoint::angularmotor);
}

// The limits require an index, while the motor lets scripts omit it: angularmotor.enable() means
// index 0, but setLowerAngLimit needs both arguments.
void registerUniversalJoint(asIScriptEngine& engine) {
    registerIndexedMotor<UniversalAngularMotor>(engine, "UniversalAngularMotor");

    auto type = registerJointMembers<UniversalJoint>(engine, "UniversalJoint");
    registerTwoAxisMembers(type, REQUIRED_DOF);
    type.property("UniversalAngularMotor angularmotor", &UniversalJoint::angularmotor);
}

// Combines two turning axes with one sprung linear direction.
void registerSpringHingeJoint(asIScriptEngine& engine) {
    registerIndexedMotor<SpringHingeAngularMotor>(engine, "SpringHingeAngularMotor");

    auto type = registerJointMembers<SpringHingeJoint>(engine, "SpringHingeJoint");
    // Unlike for the universal joint, the index of the angular limits may be left out.
    registerTwoAxisMembers(type, OPTIONAL_DOF);
    // There is one linear direction, so these limits and the suspension members take no index. The
    // suspension has its own names and does not share the members of SpringJoint.
    type.method("void setLowerLinLimit(zFloat l)", &SpringHingeJoint::setLowerLinLimit)
        .method("zFloat getLowerLinLimit() const", &SpringHingeJoint::getLowerLinLimit)
        .method("void setUpperLinLimit(zFloat l)", &SpringHingeJoint::setUpperLinLimit)
        .method("zFloat getUpperLinLimit() const", &SpringHingeJoint::getUpperLinLimit)
        .method("void enableSuspension()", &SpringHingeJoint::enableSuspension)
        .method("void disableSuspension()", &SpringHingeJoint::disableSuspension)
        .method("bool suspensionEnabled() const", &SpringHingeJoint::suspensionEnabled)
        .method("void setSuspensionStiffness(zFloat s)", &SpringHingeJoint::setSuspensionStiffness)
        .method("zFloat getSuspensionStiffness() const", &SpringHingeJoint::getSuspensionStiffness)
        .method("void setSuspensionDamping(zFloat d)", &SpringHingeJoint::setSuspensionDamping)
        .method("zFloat getSuspensionDamping() const", &SpringHingeJoint::getSuspensionDamping)
        .method("void setSuspensionEquilibriumPoint()", &SpringHingeJoint::setSuspensionEquilibriumPoint)
        .property("SpringHingeAngularMotor angularmotor", &SpringHingeJoint::angularmotor);
}

// The hinge turns about one axis, so it gets the motor without an index.
void registerHingeJoint(asIScriptEngine& engine) {
    registerSingleMotor<HingeAngularMotor>(engine, "HingeAngularMotor");

    auto type = registerJointMembers<HingeJoint>(engine, "HingeJoint");
    registerLimitFactors(type);
    registerAxes(type);
    registerPivots(type);
    // Angular limits are written out here because registerAngularLimits would put an index into
    // their declarations.
    type.method("zFloat getAngle() const", &HingeJoint::getAngle)
        .method("void setLowerAngLimit(zFloat l)", &HingeJoint::setLowerAngLimit)
        .method("zFloat getLowerAngLimit() const", &HingeJoint::getLowerAngLimit)
        .method("void setUpperAngLimit(zFloat l)", &HingeJoint::setUpperAngLimit)
        .method("zFloat getUpperAngLimit() const", &HingeJoint::getUpperAngLimit)
        .property("HingeAngularMotor angularmotor", &HingeJoint::angularmotor);
}

// Needs nothing beyond the common members and the pivots; it gets neither limits nor a motor.
void registerBallJoint(asIScriptEngine& engine) {
    auto type = registerJointMembers<BallJoint>(engine, "BallJoint");
    registerPivots(type);
}

// Makes a setter and a getter from one enumerator. With LowerLinLimit and "l" the setter is "void
// setLowerLinLimit(zFloat l)" and calls joint.set(LowerLinLimit, value). The enumerator is a
// template argument so that the lambdas need no capture. The last argument only names the script
// parameter, but scripts can pass arguments by name, so changing it can break a call.
template <SliderJoint::Parameter PARAMETER>
void registerParameter(ScriptClass<SliderJoint>& type, const std::string& name, const char* argument = "v") {
    type.method("void set" + name + "(zFloat " + argument + ")",
                [](SliderJoint& joint, float value) { joint.set(PARAMETER, value); })
        .method("zFloat get" + name + "() const", [](const SliderJoint& joint) { return joint.get(PARAMETER); });
}

// A slider can move along its axis and turn about it, hence two motors, each with a single degree
// of freedom.
void registerSliderJoint(asIScriptEngine& engine) {
    registerSingleMotor<SliderAngularMotor>(engine, "SliderAngularMotor");
    registerSingleMotor<SliderLinearMotor>(engine, "SliderLinearMotor");

    auto type = registerJointMembers<SliderJoint>(engine, "SliderJoint");
    // Axes and pivots may be combined, as the two groups share no declaration.
    registerAxes(type);
    registerPivots(type);
    // Distance and angle are results of the simulation and have no setters here.
    type.method("zFloat getDistance() const", &SliderJoint::getDistance)
        .method("zFloat getAngle() const", &SliderJoint::getAngle)
        .property("SliderAngularMotor angularmotor", &SliderJoint::angularmotor)
        .property("SliderLinearMotor linearmotor", &SliderJoint::linearmotor);

    using enum SliderJoint::Parameter;
    // The enumerator and the text are matched by hand in each of these lines. The compiler cannot
    // notice a pair that does not belong together, and a script would then set a different
    // parameter from the one it names.
    registerParameter<LowerLinLimit>(type, "LowerLinLimit", "l");
    registerParameter<UpperLinLimit>(type, "UpperLinLimit", "l");
    registerParameter<LowerAngLimit>(type, "LowerAngLimit", "l");
    registerParameter<UpperAngLimit>(type, "UpperAngLimit", "l");
    // From here on, three properties are combined with three groups and two kinds of motion, which
    // makes 3 x 3 x 2 = 18 parameters. The names are built as property, then Dir, Lim or Ortho,
    // then Lin or Ang.
    registerParameter<SoftnessDirLin>(type, "SoftnessDirLin");
    registerParameter<BouncinessDirLin>(type, "BouncinessDirLin");
    registerParameter<DampingDirLin>(type, "DampingDirLin");
    registerParameter<SoftnessDirAng>(type, "SoftnessDirAng");
    registerParameter<BouncinessDirAng>(type, "BouncinessDirAng");
    registerParameter<DampingDirAng>(type, "DampingDirAng");
    // The Lim group, in the same order as the Dir group above it.
    registerParameter<SoftnessLimLin>(type, "SoftnessLimLin");
    registerParameter<BouncinessLimLin>(type, "BouncinessLimLin");
    registerParameter<DampingLimLin>(type, "DampingLimLin");
    registerParameter<SoftnessLimAng>(type, "SoftnessLimAng");
    registerParameter<BouncinessLimAng>(type, "BouncinessLimAng");
    registerParameter<DampingLimAng>(type, "DampingLimAng");
    // The Ortho group, which completes the 18.
    registerParameter<SoftnessOrthoLin>(type, "SoftnessOrthoLin");
    registerParameter<BouncinessOrthoLin>(type, "BouncinessOrthoLin");
    registerParameter<DampingOrthoLin>(type, "DampingOrthoLin");
    registerParameter<SoftnessOrthoAng>(type, "SoftnessOrthoAng");
    registerParameter<BouncinessOrthoAng>(type, "BouncinessOrthoAng");
    registerParameter<DampingOrthoAng>(type, "DampingOrthoAng");
}

// Scripts can pass the flag by name, so each factory keeps its own spelling of it.
void registerJointFactories(asIScriptEngine& engine) {
    using E = Entity&;
    using V = const Vector3&;
    // Adds to World, which is declared elsewhere. Overloads are told apart by the number of
    // vectors: createHingeJoint(a, b, p, x) takes a pivot and an axis, while four vectors give a
    // pivot and an axis for each entity. The helper overload must list the exact C++ parameters to
    // pick the same variant. Entities are passed by reference, so a script needs real objects, and
    // the collision flag is false when omitted. Joints come back as auto handles, for which
    // AngelScript adds the script's reference itself.
    ScriptClass<World>(engine, "World")
        .method("SpringHingeJoint@+ createSpringHingeJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in anchor, const Vector3& in axis1, const Vector3& in axis2, "
                "bool connectedCollisions=false)",
                &World::createSpringHingeJoint)
        .method("HingeJoint@+ createHingeJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in pivot, const Vector3& in axis, bool connectedCollisions=false)",
                overload<E, E, V, V, bool>(&World::createHingeJoint))
        .method("HingeJoint@+ createHingeJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in pivot1, const Vector3& in pivot2, const Vector3& in axis1, const Vector3& in axis2, "
                "bool connectedCollisions=false)",
                overload<E, E, V, V, V, V, bool>(&World::createHingeJoint))
        .method("BallJoint@+ createBallJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in worldPivot, bool connectedCollisions=false)",
                overload<E, E, V, bool>(&World::createBallJoint))
        .method("BallJoint@+ createBallJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in pivotInA, const Vector3& in pivotInB, bool connectedCollisions=false)",
                overload<E, E, V, V, bool>(&World::createBallJoint))
        .method("SliderJoint@+ createSliderJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in axis, bool connectedCollisions=false)",
                overload<E, E, V, bool>(&World::createSliderJoint))
        .method("SliderJoint@+ createSliderJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in pivot, const Vector3& in axis, bool connectedCollisions=false)",
                overload<E, E, V, V, bool>(&World::createSliderJoint))
        .method("UniversalJoint@+ createUniversalJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in anchor, const Vector3& in axis1, const Vector3& in axis2, "
                "bool connectedColisions=false)",
                &World::createUniversalJoint)
        .method("ConeTwistJoint@+ createConeTwistJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in pivot, const Vector3& in axis1, const Vector3& in axis2, "
                "bool connectedColisions=false)",
                &World::createConeTwistJoint)
        .method("GearJoint@+ createGearJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in axisA, const Vector3& in axisB, zFloat ratio=1.0, "
                "bool connectedColisions=false)",
                &World::createGearJoint)
        .method("SpringJoint@+ createSpringJoint(Entity& ent1, Entity& ent2, "
                "bool connectedColisions=false)",
                &World::createSpringJoint)
        .method("GenericJoint@+ createGenericJoint(Entity& ent1, Entity& ent2, "
                "bool connectedColisions=false)",
                overload<E, E, bool>(&World::createGenericJoint))
        .method("GenericJoint@+ createGenericJoint(Entity& ent1, Entity& ent2, "
                "const Vector3& in axis1, const Vector3& in axis2, bool connectedColisions=false)",
                overload<E, E, V, V, bool>(&World::createGenericJoint));
}

} // namespace

// Must run before registerJointAPI, and before any other declaration that names a joint.
void declareJointTypes(asIScriptEngine& engine) {
    // Joints are reference types, which scripts can hold by handle.
    for (const char* name : {"Joint", "SliderJoint", "BallJoint", "HingeJoint", "SpringHingeJoint", "UniversalJoint",
                             "ConeTwistJoint", "GearJoint", "SpringJoint", "GenericJoint"})
        declareReferenceType(engine, name);
    // Motors are declared without handles because they live inside a joint; a handle could outlast
    // the joint that contains the motor.
    for (const char* name :
         {"GenericAngularMotor", "GenericLinearMotor", "ConeTwistAngularMotor", "HingeAngularMotor",
          "SliderAngularMotor", "SliderLinearMotor", "SpringHingeAngularMotor", "UniversalAngularMotor"})
        declareNoHandleType(engine, name);
}

// Opens types that are already declared, so a joint may be cast to Joint whatever the order of
// these calls.
void registerJointAPI(asIScriptEngine& engine) {
    registerJointMembers<Joint>(engine, "Joint");
    registerGenericJoint(engine);
    registerSpringJoint(engine);
    // A gear joint gets only the common members; its axes and ratio are fixed when World creates
    // it, as far as scripts are concerned.
    registerJointMembers<GearJoint>(engine, "GearJoint");
    registerConeTwistJoint(engine);
    registerUniversalJoint(engine);
    registerSpringHingeJoint(engine);
    registerHingeJoint(engine);
    registerBallJoint(engine);
    registerSliderJoint(engine);
    // The create methods name the joint types in their results, which needs the declarations but
    // not the members added above.
    registerJointFactories(engine);
}

} // namespace Zorvik
