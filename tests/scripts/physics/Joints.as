#include "../include/Test.as"

const Vector3 X(1, 0, 0);
const Vector3 Y(0, 1, 0);
const Vector3 Z(0, 0, 1);

Scene@ scene = Scene(null);
Object@ a = addBox(PT_STATIC, Vector3(1, 2, 3));
Object@ b = addBox(PT_DYNAMIC, Vector3(1, 2, 1));

Object@ addBox(zProxyType type, const Vector3 &in position) {
    Object box;
    box.position = position;
    @box.proxy = Proxy(type);
    box.proxy.addBox(1, 1, 1);
    scene.add(box);
    return box;
}

/// The settings of a joint were given 0.01, 0.02 and so on, so a getter or a setter of the wrong one shows.
void checkCounting(const Array<float> &in values) {
    for (uint i = 0; i < values.length(); ++i)
        checkNear(values[i], 0.01f * (i + 1), "setting " + String(i));
}

void testCasts() {
    Joint@ joint = scene.world.createGearJoint(a, b, X, Y);
    check(cast<GearJoint>(joint) is joint && cast<HingeJoint>(joint) is null);
    check(joint.enabled() && joint.getBreakingThreshold() > 1e+30f);
    joint.setBreakingThreshold(3);
    joint.disable();
    check(!joint.enabled() && cast<GearJoint>(joint).getBreakingThreshold() == 3);

    @joint = scene.world.createSpringJoint(a, b, connectedColisions: true);
    check(cast<SpringJoint>(joint) !is null && cast<GenericJoint>(joint) is null);
}

void testBall() {
    BallJoint@ ball = scene.world.createBallJoint(a, b, Vector3(1, 2, 2));
    check(ball.getPivot() == -Z && ball.getPivot2() == Z);
    @ball = scene.world.createBallJoint(a, b, X, Y);
    ball.setPivot2(Z);
    check(ball.getPivot1() == X && ball.getPivot2() == Z);
    ball.setPivot(Y);
    check(ball.getPivot1() == Y && ball.getPivot2() == Y);
}

void testHinge() {
    HingeJoint@ hinge = scene.world.createHingeJoint(a, b, X, Y, Z, -Z);
    check(hinge.getPivot() == X && hinge.getPivot2() == Y && hinge.getAxis() == Z && hinge.getAxis2() == -Z);
    check(hinge.getSoftness() == 0.9f && hinge.getBiasFactor() == 0.3f && hinge.getRelaxationFactor() == 1);
    check(!hinge.getAngularOnly() && hinge.angularmotor.getMaxForce() == 0);
    hinge.setLowerAngLimit(0.01);
    hinge.setUpperAngLimit(0.02);
    hinge.setSoftness(0.03);
    hinge.setBiasFactor(0.04);
    hinge.setRelaxationFactor(0.05);
    hinge.angularmotor.setTargetSpeed(0.06);
    hinge.angularmotor.setMaxForce(0.07);
    checkCounting({hinge.getLowerAngLimit(), hinge.getUpperAngLimit(), hinge.getSoftness(),
                   hinge.getBiasFactor(), hinge.getRelaxationFactor(), hinge.angularmotor.getTargetSpeed(),
                   hinge.angularmotor.getMaxForce()});
    hinge.angularmotor.enable();
    check(hinge.angularmotor.enabled());
    hinge.angularmotor.disable();
    check(!hinge.angularmotor.enabled());
}

void testConeTwist() {
    ConeTwistJoint@ cone = scene.world.createConeTwistJoint(a, b, Z, X, Y);
    check(cone.getSwingSpan1() == MAX_ZFLOAT && cone.getDamping() == 0.01f && cone.getSoftness() == 1);
    check(!cone.isPastSwingLimit() && !cone.getAngularOnly() && !cone.angularmotor.enabled());
    cone.setSwingSpan1(0.01);
    cone.setSwingSpan2(0.02);
    cone.setTwistSpan(0.03);
    cone.setDamping(0.04);
    cone.setSoftness(0.05);
    cone.setBiasFactor(0.06);
    cone.setRelaxationFactor(0.07);
    cone.angularmotor.setMaxForce(0.08);
    checkCounting({cone.getSwingSpan1(), cone.getSwingSpan2(), cone.getTwistSpan(),
                   cone.getDamping(), cone.getSoftness(), cone.getBiasFactor(),
                   cone.getRelaxationFactor(), cone.angularmotor.getMaxForce()});
}

void testSlider() {
    SliderJoint@ slider = scene.world.createSliderJoint(a, b, Y);
    check(slider.getPivot() == Vector3() && slider.getPivot2() == Z * 2);
    @slider = scene.world.createSliderJoint(a, b, Z, Y);
    slider.setAxis1(X * 3);
    slider.setPivot2(X);
    check(slider.getAxis() == X * 3 && slider.getAxis2() == Y && slider.getPivot1() == Z && slider.getPivot2() == X);
    slider.setLowerLinLimit(0.01);
    slider.setUpperLinLimit(0.02);
    slider.setLowerAngLimit(0.03);
    slider.setUpperAngLimit(0.04);
    slider.setSoftnessDirLin(0.05);
    slider.setBouncinessDirLin(0.06);
    slider.setDampingDirLin(0.07);
    slider.setSoftnessDirAng(0.08);
    slider.setBouncinessDirAng(0.09);
    slider.setDampingDirAng(0.10);
    slider.setSoftnessLimLin(0.11);
    slider.setBouncinessLimLin(0.12);
    slider.setDampingLimLin(0.13);
    slider.setSoftnessLimAng(0.14);
    slider.setBouncinessLimAng(0.15);
    slider.setDampingLimAng(0.16);
    slider.setSoftnessOrthoLin(0.17);
    slider.setBouncinessOrthoLin(0.18);
    slider.setDampingOrthoLin(0.19);
    slider.setSoftnessOrthoAng(0.20);
    slider.setBouncinessOrthoAng(0.21);
    slider.setDampingOrthoAng(0.22);
    slider.linearmotor.setMaxForce(0.23);
    slider.angularmotor.setMaxForce(0.24);
    checkCounting({slider.getLowerLinLimit(), slider.getUpperLinLimit(), slider.getLowerAngLimit(),
                   slider.getUpperAngLimit(), slider.getSoftnessDirLin(), slider.getBouncinessDirLin(),
                   slider.getDampingDirLin(), slider.getSoftnessDirAng(), slider.getBouncinessDirAng(),
                   slider.getDampingDirAng(), slider.getSoftnessLimLin(), slider.getBouncinessLimLin(),
                   slider.getDampingLimLin(), slider.getSoftnessLimAng(), slider.getBouncinessLimAng(),
                   slider.getDampingLimAng(), slider.getSoftnessOrthoLin(), slider.getBouncinessOrthoLin(),
                   slider.getDampingOrthoLin(), slider.getSoftnessOrthoAng(), slider.getBouncinessOrthoAng(),
                   slider.getDampingOrthoAng(), slider.linearmotor.getMaxForce(), slider.angularmotor.getMaxForce()});
}

void testGeneric() {
    GenericJoint@ generic = scene.world.createGenericJoint(a, b, Z, Y);
    checkNear(generic.getAxis(), X);
    generic.setLowerAngLimit(0.01, 2);
    generic.setUpperAngLimit(0.02, 2);
    generic.setLowerLinLimit(0.03, 2);
    generic.setUpperLinLimit(0.04, 2);
    generic.setSoftnessAng(0.05, 2);
    generic.setDampingAng(0.06, 2);
    generic.setBouncinessAng(0.07, 2);
    generic.angularmotor.setTargetSpeed(0.08, 2);
    generic.angularmotor.setMaxForce(0.09, 2);
    generic.linearmotor.setTargetSpeed(0.10, 2);
    generic.linearmotor.setMaxForce(0.11, 2);
    checkCounting({generic.getLowerAngLimit(2), generic.getUpperAngLimit(2), generic.getLowerLinLimit(2),
                   generic.getUpperLinLimit(2), generic.getSoftnessAng(2), generic.getDampingAng(2),
                   generic.getBouncinessAng(2), generic.angularmotor.getTargetSpeed(2), generic.angularmotor.getMaxForce(2),
                   generic.linearmotor.getTargetSpeed(2), generic.linearmotor.getMaxForce(2)});
    generic.setSoftnessLin(0.01);
    generic.setDampingLin(0.02);
    generic.setBouncinessLin(0.03);
    checkCounting({generic.getSoftnessLin(), generic.getDampingLin(), generic.getBouncinessLin()});
    generic.setLowerAngLimit(4);
    checkNear(generic.getLowerAngLimit(), -2.2832, "a limit beyond half a turn");

    generic.setUpperLinLimit(9, 3);
    generic.setAxis(X, 2);
    generic.linearmotor.enable(3);
    generic.angularmotor.setMaxForce(9, 3);
    check(generic.getUpperLinLimit(3) == 0 && generic.getAxis(3) == Vector3() && generic.getAngle(3) == 0);
    check(!generic.linearmotor.enabled(3) && generic.angularmotor.getMaxForce(3) == 0);
    checkNear(generic.getAxis(2), Z);
}

void testSpring() {
    SpringJoint@ spring = scene.world.createSpringJoint(a, b);
    check(spring.enabledLin(0) && spring.getStiffnessLin(1) == 0 && spring.getDampingAng(0) == 1);
    spring.setLowerAngLimit(0.01, 1);
    spring.setUpperAngLimit(0.02, 1);
    spring.setLowerLinLimit(0.03, 1);
    spring.setUpperLinLimit(0.04, 1);
    spring.setStiffnessLin(0.05, 1);
    spring.setDampingLin(0.06, 1);
    spring.setStiffnessAng(0.07, 1);
    spring.setDampingAng(0.08, 1);
    checkCounting({spring.getLowerAngLimit(1), spring.getUpperAngLimit(1), spring.getLowerLinLimit(1),
                   spring.getUpperLinLimit(1), spring.getStiffnessLin(1), spring.getDampingLin(1),
                   spring.getStiffnessAng(1), spring.getDampingAng(1)});
    spring.disableAng(1);
    spring.disableLin(3);
    check(!spring.enabledAng(1) && spring.enabledLin(1) && spring.enabledAng(0) && !spring.enabledLin(3));
}

void testTwoAxisJoints() {
    SpringHingeJoint@ wheel = scene.world.createSpringHingeJoint(a, b, Y, Z, X);
    check(wheel.getLowerAngLimit() == 1 && wheel.getUpperAngLimit() == -1 && wheel.suspensionEnabled());
    check(wheel.getPivot() == Y && wheel.getAxis1() == Z && wheel.getAxis2() == X);
    checkNear(wheel.getUpperAngLimit(1), 0.7853982);
    checkNear(wheel.getSuspensionStiffness(), 39.47842);
    wheel.setLowerAngLimit(0.01);
    wheel.setUpperAngLimit(0.02);
    wheel.setLowerLinLimit(0.03);
    wheel.setUpperLinLimit(0.04);
    wheel.setSuspensionStiffness(0.05);
    wheel.setSuspensionDamping(0.06);
    checkCounting({wheel.getLowerAngLimit(), wheel.getUpperAngLimit(), wheel.getLowerLinLimit(),
                   wheel.getUpperLinLimit(), wheel.getSuspensionStiffness(), wheel.getSuspensionDamping()});

    UniversalJoint@ cardan = scene.world.createUniversalJoint(a, b, Y, Z, X);
    cardan.setLowerAngLimit(0.2, 2);
    checkNear(Vector3(cardan.getLowerAngLimit(0), cardan.getUpperAngLimit(1), cardan.getLowerAngLimit(2)),
              Vector3(-1.5607964, 3.1315928, 0));
    checkNear(cardan.getAngle1() + cardan.getAngle2() + wheel.getAngle1() + wheel.getAngle2(), 0);
}

void testWithoutBodies() {
    HingeJoint@ hinge = scene.world.createHingeJoint(a, b, X, Y);
    GenericJoint@ generic = scene.world.createGenericJoint(a, b);
    @a = null;
    @b = null;
    @scene = null;

    hinge.setAxis(Z);
    hinge.setPivot(Z);
    hinge.setSoftness(0.5);
    hinge.setUpperAngLimit(1);
    hinge.angularmotor.enable();
    check(hinge.getAxis() == Y && hinge.getPivot() == X && hinge.getSoftness() == 0.9f);
    check(hinge.getAngle() == 0 && hinge.getUpperAngLimit() == 0 && !hinge.angularmotor.enabled());
    generic.setAxis(X, Y);
    generic.setDampingLin(1);
    check(generic.getDampingLin() == 0 && generic.getAxis() == Vector3());
}

void test() {
    testCasts();
    testBall();
    testHinge();
    testConeTwist();
    testSlider();
    testGeneric();
    testSpring();
    testTwoAxisJoints();
    testWithoutBodies();
}
