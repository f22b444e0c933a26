/*
 * Registers one set of rotation, position and scale methods for any class T that has the matching
 * overloads. The script signatures are the same for each T, while the `&T::` pointers are resolved
 * anew for each instantiation. A class that lacks one of the overloads therefore fails to compile,
 * but the signature text is parsed by AngelScript only when the registration runs.
 */
#pragma once

#include "core/math/Quaternion.h"
#include "runtime/script/ScriptClass.h"

namespace Zorvik {

/// The methods that move, turn and scale, which a `Transform` and every entity have under the same names.
/// The caller adds the accessors of the `position`, `quaternion` and `scale` properties.
template <class T>
void registerTransformMethods(ScriptClass<T>& type) {
    using Vector = const Vector3&;
    // Every name here has two or three overloads, so a bare &T::setScale would be ambiguous;
    // `overload` lists the parameter types to choose one. Scripts choose in the same way:
    // setScale(2) takes the single float, setScale(1, 2, 3) the three floats. Text and template
    // arguments must be changed together. Angles are passed on unconverted, in whatever unit T
    // expects.
    type.method("void setRotation(const Vector3 &in axis, zFloat angle)", overload<Vector, float>(&T::setRotation))
        .method("void setRotation(zFloat x, zFloat y, zFloat z, zFloat angle)",
                overload<float, float, float, float>(&T::setRotation))
        .method("void setRotation(const Quaternion &in)", overload<const Quaternion&>(&T::setRotation))
        .method("void rotate(const Vector3 &in axis, zFloat angle)", overload<Vector, float>(&T::rotate))
        .method("void rotate(zFloat x, zFloat y, zFloat z, zFloat angle)",
                overload<float, float, float, float>(&T::rotate))
        .method("void rotate(const Quaternion &in)", overload<const Quaternion&>(&T::rotate))
        .method("void relRotate(const Vector3 &in axis, zFloat angle)", overload<Vector, float>(&T::relRotate))
        .method("void relRotate(zFloat x, zFloat y, zFloat z, zFloat angle)",
                overload<float, float, float, float>(&T::relRotate))
        .method("void relRotate(const Quaternion &in)", overload<const Quaternion&>(&T::relRotate))
        .method("void setPosition(const Vector3 &in)", overload<Vector>(&T::setPosition))
        .method("void setPosition(zFloat, zFloat, zFloat)", overload<float, float, float>(&T::setPosition))
        .method("void translate(const Vector3 &in)", overload<Vector>(&T::translate))
        .method("void translate(zFloat, zFloat, zFloat)", overload<float, float, float>(&T::translate))
        .method("void relTranslate(const Vector3 &in)", overload<Vector>(&T::relTranslate))
        .method("void relTranslate(zFloat, zFloat, zFloat)", overload<float, float, float>(&T::relTranslate))
        .method("void setScale(const Vector3 &in)", overload<Vector>(&T::setScale))
        .method("void setScale(zFloat, zFloat, zFloat)", overload<float, float, float>(&T::setScale))
        .method("void setScale(zFloat)", overload<float>(&T::setScale))
        .method("void applyScale(const Vector3 &in)", overload<Vector>(&T::applyScale))
        .method("void applyScale(zFloat, zFloat, zFloat)", overload<float, float, float>(&T::applyScale))
        .method("void applyScale(zFloat)", overload<float>(&T::applyScale));
}

} // namespace Zorvik
