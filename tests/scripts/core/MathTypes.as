#include "../include/Test.as"

const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// Between them these return values of every size, which travel in different registers.
void vector2() {
    Vector2 v(Vector3(4, 6, 9));
    const Vector2 w(1, 2);
    check(v + w == Vector2(5, 8) && v - w == Vector2(3, 4) && v * w == Vector2(4, 12) && v / w == Vector2(4, 3));
    check(v + 1 == Vector2(5, 7) && v - 1 == Vector2(3, 5) && w * 3 == Vector2(3, 6) && v / 2 == Vector2(2, 3));
    check(-w == Vector2(-1, -2) && v.opNeg(1) == Vector2(3, 5) && Vector2() == Vector2(0, 0));
    check(v.dot(w) == 16 && v.distance(w) == 5 && v.distance2(w) == 25 && v.max() == 6 && v.avg() == 5);
    checkNear((((v /= 2) *= w) += 1) -= w, Vector2(2, 5));
    checkEqual(v.toString(), "{ X: 2 Y: 5}");
}

void vector3() {
    Vector3 v(2, 3, 6);
    check(v.length() == 7 && v.length2() == 49 && X.cross(Y) == Z && Vector3(0.0001, 0, 0).isZero());
    checkNear(X.angle(Y), PI / 2);
    checkNear(v.normalized() * 7, v);
    checkNear((((v *= 2) /= Vector3(4, 2, 1)) -= 1) += X, Vector3(1, 2, 11));
    v.min(Vector3(5, 5, 5));
    v.max(Vector3(2, 0, 0));
    checkEqual(v.toString(), "{ X: 2 Y: 2 Z: 5}");
    check(v.x == 2 && v.z == 5);
}

void vector4() {
    Vector4 v(2, 4, 4, 0);
    check((v / 2).length() == 3 && v.dot(Vector4(1, 1, 1, 1)) == 10 && v != Vector4(2, 4, 4, 1));
    v /= 2;
    check(v == Vector4(1, 2, 2, 0) && Vector4().length2() == 0);
}

void quaternion() {
    const Quaternion quarter(Z, PI / 2), half(Z, PI);
    checkEqual(Quaternion().toString(), "{ X: 0 Y: 0 Z: 0 W: 1 }");
    checkNear(quarter.rotVector3(X), Y);
    checkNear((-quarter).rotVector3(Y), X, "negation inverts");
    checkNear(Quaternion(X).rotVector3(Y), X, "looking along X");
    checkNear(Quaternion(quarter, quarter), half);
    checkNear(Quaternion().slerp(quarter, 0.25f), Quaternion(Z, PI / 8));
    checkNear(Quaternion().nlerp(quarter, 0.5f), Quaternion(Z, PI / 4));
    check(Quaternion() * X == Quaternion(1, 0, 0, 0) && Quaternion(2, 4, 6, 8) / 2 == Quaternion(1, 2, 3, 4));

    Quaternion q, swing, twist;
    q.setOrientation(Y, 0.5f);
    Vector3 axis;
    float angle;
    q.getOrientation(axis, angle);
    checkNear(axis * angle, Y * 0.5f);
    q *= quarter;
    q.getOrientation(swing, twist);
    checkNear(swing, Quaternion(Y, 0.5f));
    checkNear(twist, quarter);
}

void transform() {
    Transform t;
    check(t.isIdentity());
    t.position = X;
    t.rotate(0, 0, 1, PI / 2);
    t.relTranslate(1, 0, 0);
    t.translate(Z);
    checkNear(t.position, Vector3(1, 1, 1));
    checkNear((t * t.inverse()).position, Vector3());
    t.relRotate(X, PI / 2);
    checkNear(t.quaternion.rotVector3(Y), Z);

    t.setScale(2);
    t.applyScale(1, 2, 3);
    const Transform copy = t;
    check(copy == t && copy.scale == Vector3(2, 4, 6));
    t.scale = X;
    check(copy != t, "a copy is independent");

    Transform scaled(Quaternion(), Vector3());
    check(scaled.isIdentity());
    scaled.get_scale().x = 2;
    check(!scaled.isIdentity(), "a change through the scale reference reaches the matrix");
}

void test() {
    vector2();
    vector3();
    vector4();
    quaternion();
    transform();
}
