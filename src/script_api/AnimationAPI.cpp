/*
 * Exposes animations, animators, skeletons, bones and emitters to AngelScript in two passes.
 * `declareAnimationTypes` makes the type names, enums and callback signatures known, and
 * `registerAnimationAPI` then attaches factories, methods and properties to them. The passes are
 * separate because AngelScript resolves each type name in a signature when it is registered, and
 * these types name one another. The interpolator and the IK types go through the same two passes
 * from here.
 */
#include "script_api/AnimationAPI.h"

#include "animation/Emitter.h"
#include "animation/ObjectAnimation.h"
#include "animation/SubAnimation.h"
#include "animation/ik/IKSolver.h"
#include "core/Log.h"
#include "script_api/CScriptInterpolator.h"
#include "script_api/EntityMembers.h"
#include "script_api/IKAPI.h"

namespace Zorvik {

namespace {

// AngelScript doesn't pass on the members of one registered type to another, so the ones of
// `Animation` are registered again for each type that derives from it. The `ScriptClass` is
// returned to let the caller add that type's own members.
template <class T>
ScriptClass<T> registerAnimationMembers(asIScriptEngine& engine, const char* name) {
    return ScriptClass<T>(engine, name)
        .counted()
        .method("zUInt get_totalframes()", &Animation::get_totalframes)
        .method("String@ get_name()", &Animation::get_name)
        .property("zFloat timestep", &Animation::timestep)
        .property("zFloat totaltime", &Animation::totaltime);
}

// Scripts can pass a null handle, and the constructor takes a reference, so null has to be caught
// before `*source`. The script then gets a null handle back.
SharedPtr<SubAnimation> createSubAnimation(Animation* source, uint32_t frame1, uint32_t frame2) {
    if (!source) {
        logError("SubAnimation: Invalid argument!");
        return nullptr;
    }
    return makeShared<SubAnimation>(*source, frame1, frame2);
}

// The fold over the comma operator runs from left to right, so the frames are added in the order
// of the arguments. The values that `addFrame` returns are dropped.
template <class... Values>
void addFrames(ObjectAnimation& animation, const Values&... values) {
    (animation.addFrame(values), ...);
}

/// The members that come once for positions and once for rotations. `key` names what one key holds.
template <class T>
void registerKeyFrameMethods(ScriptClass<ObjectAnimation>& type, const std::string& typeName, const std::string& key) {
    // For `Vector3` and "position", `one` is "const Vector3 &in" and `two` is that twice with a
    // comma between, so the first method reads "zUInt addFrame(const Vector3 &in position)".
    const std::string one = "const " + typeName + " &in";
    const std::string two = one + ", " + one;
    // The three `addFrames` differ only in how many keys they take. The number of `T`s in each
    // instantiation has to equal the number of parameters in its declaration: `two` and `one` make
    // three, `two` and `two` make four.
    type.method("zUInt addFrame(" + one + " " + key + ")", overload<const T&>(&ObjectAnimation::addFrame))
        .method("void addFrames(" + two + ")", &addFrames<T, T>)
        .method("void addFrames(" + two + ", " + one + ")", &addFrames<T, T, T>)
        .method("void addFrames(" + two + ", " + two + ")", &addFrames<T, T, T, T>)
        .method("void addPath(" + one + " from, " + one + " to, zFloat time)",
                overload<const T&, const T&, float>(&ObjectAnimation::addPath));
}

void registerAnimations(asIScriptEngine& engine) {
    registerAnimationMembers<Animation>(engine, "Animation");

    // `derivesFrom` relates it to `Animation`, the type that the methods of `Animator` ask for.
    registerAnimationMembers<SubAnimation>(engine, "SubAnimation")
        .factory("SubAnimation@ f(Animation@ anim, zUInt frame1, zUInt frame2)", &createSubAnimation)
        .derivesFrom<Animation>("Animation");

    // Kept in a variable, because the helpers below add the key frame methods to the same type.
    auto type = registerAnimationMembers<ObjectAnimation>(engine, "ObjectAnimation");
    type.factory<const String&, float>("ObjectAnimation@ f(const String& name, zFloat frameRate = 1.0)")
        .derivesFrom<Animation>("Animation")
        .method("zInterpolationMethod get_interpolationmethod()",
                [](const ObjectAnimation& animation) { return animation.interpolationmethod; })
        .method("void set_interpolationmethod(zInterpolationMethod type)",
                [](ObjectAnimation& animation, zInterpolationMethod method) { animation.interpolationmethod = method; })
        .method("zFloat get_framerate()", &ObjectAnimation::get_framerate)
        .method("void set_framerate(zFloat f)", &ObjectAnimation::set_framerate)
        .method("zUInt addFrame(const Vector3 &in position, const Quaternion &in rotation)",
                overload<const Vector3&, const Quaternion&>(&ObjectAnimation::addFrame))
        .method("void removeFrame(zUInt frameNr)", &ObjectAnimation::removeFrame)
        .method("bool build(zInterpolationMethod m)", &ObjectAnimation::build);
    // The type is given twice, as a template argument for the C++ overloads and as text for the
    // script declarations. Both have to name the same type.
    registerKeyFrameMethods<Vector3>(type, "Vector3", "position");
    registerKeyFrameMethods<Quaternion>(type, "Quaternion", "rotation");
}

// Handles marked `@+` are auto handles: AngelScript looks after their reference counts around the
// call, so the C++ methods can take and return plain pointers.
void registerAnimator(asIScriptEngine& engine) {
    ScriptClass<Animator>(engine, "Animator")
        .counted()
        .factory<>("Animator@ f()")
        .method("void play(String &in animname, bool loop = true, zFloat speed = 1.0)",
                overload<const String&, bool, float>(&Animator::play))
        .method("void play(Animation@+ anim, bool loop = true, zFloat speed = 1.0)",
                overload<Animation*, bool, float>(&Animator::play))
        .method("void pause(Animation@+ anim)", &Animator::pause)
        .method("void resume(Animation@+ anim)", &Animator::resume)
        .method("void stop(Animation@+ anim)", &Animator::stop)
        .method("void stopAll()", &Animator::stopAll)
        .method("void pauseAll()", &Animator::pauseAll)
        .method("void resumeAll()", &Animator::resumeAll)
        .method("void loop(Animation@+ anim, bool enable)", &Animator::loop)
        .method("void speed(Animation@+ anim, zFloat speed)", &Animator::speed)
        .method("void setRootMotionType(Animation@+ anim, zRootMotionType type)", &Animator::setRootMotionType)
        .property("AnimationEndedEvent animationEnded", &Animator::animationEnded)
        .property("FrameEndedEvent frameEnded", &Animator::frameEnded)
        .property("EntityController controller", &Animator::controller);
    // The properties above only name these two event types. Here each is tied to the funcdef that
    // its callbacks must match.
    registerEvent(engine, "AnimationEndedEvent", "AnimEndedCallback");
    registerEvent(engine, "FrameEndedEvent", "FrameEndedCallback");
}

// The field is a template argument and not a function parameter, so the lambdas need no capture,
// and each setting gets a getter and a setter of its own. For `maxforce` they are `get_maxforce`
// and `set_maxforce`.
template <float EntityController::*SETTING>
void registerSetting(ScriptClass<EntityController>& type, const std::string& name) {
    type.method("zFloat get_" + name + "() const", [](const EntityController& owner) { return owner.*SETTING; })
        .method("void set_" + name + "(zFloat)", [](EntityController& owner, float value) { owner.*SETTING = value; });
}

// There is no factory and no reference counting, as the controller is a member of an `Animator`.
// Scripts reach it through that animator's `controller` property.
void registerEntityController(asIScriptEngine& engine) {
    ScriptClass<EntityController> type(engine, "EntityController");
    registerSetting<&EntityController::maxforce>(type, "maxforce");
    registerSetting<&EntityController::maxtorque>(type, "maxtorque");
    registerSetting<&EntityController::posProportionalGain>(type, "posProportionalGain");
    registerSetting<&EntityController::posIntegralGain>(type, "posIntegralGain");
    registerSetting<&EntityController::posDifferentialGain>(type, "posDifferentialGain");
    registerSetting<&EntityController::ornProportionalGain>(type, "ornProportionalGain");
    registerSetting<&EntityController::ornIntegralGain>(type, "ornIntegralGain");
    registerSetting<&EntityController::ornDifferentialGain>(type, "ornDifferentialGain");
}

void registerSkeleton(asIScriptEngine& engine) {
    // No factory here, so a script can't create a skeleton through this type. The lambdas settle
    // which `getBone` is meant, by name or by index, and bring the result to a plain `Bone*` for
    // the auto handle.
    ScriptClass<Skeleton>(engine, "Skeleton")
        .counted()
        .method("void setRootBone(const String& in)", &Skeleton::setRootBone)
        .method("void set_xForm(const Transform& in)", &Skeleton::set_xForm)
        .method("const Transform& get_xForm() const", &Skeleton::get_xForm)
        .method("Bone@+ getBone(const String& in) const",
                [](const Skeleton& skeleton, const String& name) -> Bone* { return skeleton.getBone(name); })
        .method("Bone@+ getBone(zUInt i) const",
                [](const Skeleton& skeleton, uint32_t index) -> Bone* { return skeleton.getBone(index); })
        .method("zUInt getBoneCount() const", &Skeleton::getBoneCount);

    // A bone gets the entity members and casts as well, and adds only its IK solver to them.
    ScriptClass<Bone> bone(engine, "Bone");
    registerEntityMembers(bone);
    registerEntityCasts(bone);
    bone.method("IKSolver@+ get_IKSolver() const", &Bone::get_IKSolver)
        .method("void set_IKSolver(IKSolver@+ ik)", &Bone::set_IKSolver);
}

void registerEmitterAPI(asIScriptEngine& engine) {
    ScriptClass<Emitter> type(engine, "Emitter");
    registerObjectMembers(type);
    registerObjectCasts(type);
    // Default arguments are script text that AngelScript evaluates for the caller, so
    // `EMD_UNIFORM` and `EMD_UNKNOWN` are the enum names declared below and not the C++ constants.
    type.factory<>("Emitter @f()")
        .factory("Emitter @f(const Object &in)", [](const Object&) { return makeShared<Emitter>(); })
        .method("void addObjects(Object@ obj, zUInt count, zInt energy=-1)", &Emitter::addObjects)
        .method("void emit(zUInt count = 1, bool recycle = false)", &Emitter::emit)
        .method("void randomize()", &Emitter::randomize)
        .method("void setVelocity(zFloat min, zFloat max = 0.0f, zEmitterDistribution d = EMD_UNIFORM)",
                &Emitter::setVelocity)
        .method(
            "void setSpread(Vector2 &in minOrMean, Vector2 &in maxOrDeviation, zEmitterDistribution dp = EMD_UNIFORM, "
            "zEmitterDistribution da = EMD_UNKNOWN)",
            &Emitter::setSpread)
        .method("void setSpawnDistribution(zEmitterDistribution sdx, zEmitterDistribution sdy = EMD_UNKNOWN)",
                &Emitter::setSpawnDistribution)
        .method("zEmitterType get_type()", [](const Emitter& emitter) { return emitter.type; })
        .method("void set_type(zEmitterType t)", [](Emitter& emitter, zEmitterType shape) { emitter.type = shape; });
}

} // namespace

// Has to run before `registerAnimationAPI`, and before any other registration that names one of
// these types.
void declareAnimationTypes(asIScriptEngine& engine) {
    for (const char* name : {"Animation", "ObjectAnimation", "SubAnimation", "Animator", "Bone", "Skeleton", "Emitter"})
        declareReferenceType(engine, name);
    // These are held by value inside an `Animator`, so scripts get no handles to them that could
    // outlast it.
    for (const char* name : {"AnimationEndedEvent", "FrameEndedEvent", "EntityController"})
        declareNoHandleType(engine, name);
    declareInterpolator(engine);
    declareIKTypes(engine);

    // Each script name is paired with its C++ value, so the numbers can change in C++ without a
    // change here. A new enumerator has to be added by hand before scripts can use it.
    declareEnum(engine, "zInterpolationMethod",
                {{"IM_LINEAR", IM_LINEAR}, {"IM_CURVED_CONTROL", IM_CURVED_CONTROL}, {"IM_CURVED", IM_CURVED}});
    declareEnum(engine, "zRootMotionType",
                {{"RM_NONE", RM_NONE},
                 {"RM_DISABLED", RM_DISABLED},
                 {"RM_ANIMATIONDRIVEN", RM_ANIMATIONDRIVEN},
                 {"RM_ANIMATIONDRIVEN_LOOP", RM_ANIMATIONDRIVEN_LOOP}});
    declareEnum(
        engine, "zEmitterType",
        {{"EMT_UNKNOWN", EMT_UNKNOWN}, {"EMT_POINT", EMT_POINT}, {"EMT_LINE", EMT_LINE}, {"EMT_PLANE", EMT_PLANE}});
    declareEnum(engine, "zEmitterDistribution",
                {{"EMD_UNKNOWN", EMD_UNKNOWN}, {"EMD_NORMAL", EMD_NORMAL}, {"EMD_UNIFORM", EMD_UNIFORM}});

    // Both signatures name `Animation`, so they come after the loop that declares it.
    engine.RegisterFuncdef("void AnimEndedCallback(Entity@, Animation@+ anim)");
    engine.RegisterFuncdef("void FrameEndedCallback(Entity@, Animation@+ anim, zUInt frame)");
}

// Because every name is declared by now, these calls don't depend on one another for the types
// declared above.
void registerAnimationAPI(asIScriptEngine& engine) {
    registerInterpolator(engine);
    registerAnimations(engine);
    registerAnimator(engine);
    registerEntityController(engine);
    registerSkeleton(engine);
    registerEmitterAPI(engine);
    registerIKAPI(engine);
}

} // namespace Zorvik
