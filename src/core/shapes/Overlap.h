/*
 * Declares the overlap functions for pairs of shape types. `Ray::intersects` and
 * `Sphere::intersects` switch on the other shape's type, cast it and pass both in the order
 * declared here, so a sphere asked about an aligned box puts the box first.
 */
#pragma once

#include "core/shapes/AABox.h"
#include "core/shapes/Box.h"
#include "core/shapes/Convex.h"
#include "core/shapes/Ray.h"
#include "core/shapes/Sphere.h"

namespace Zorvik {

// The pair tests behind `Shape::intersects`, each written once for both orders of its shapes.
[[nodiscard]] bool overlap(const AABox& a, const AABox& b);
[[nodiscard]] bool overlap(const AABox& aligned, const Box& box);
[[nodiscard]] bool overlap(const AABox& box, const Convex& convex);
[[nodiscard]] bool overlap(const AABox& box, const Sphere& sphere);
[[nodiscard]] bool overlap(const Box& box, const Convex& convex);
[[nodiscard]] bool overlap(const Box& box, const Sphere& sphere);
[[nodiscard]] bool overlap(const Convex& a, const Convex& b);
// `Sphere::intersects` casts Pyramid and Frustum to Convex and ends up here too.
[[nodiscard]] bool overlap(const Convex& convex, const Sphere& sphere);
[[nodiscard]] bool overlap(const Ray& ray, const AABox& box);
[[nodiscard]] bool overlap(const Ray& ray, const Sphere& sphere);
[[nodiscard]] bool overlap(const Sphere& a, const Sphere& b);

} // namespace Zorvik
