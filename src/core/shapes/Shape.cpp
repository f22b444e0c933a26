/*
 * Gives the shapes' type checks a common fallback that warns and yields false for unsupported
 * pairs.
 */
#include "core/shapes/Shape.h"

#include "core/Log.h"

namespace Zorvik {

bool Shape::noIntersectionTest() {
    logWarning("No intersection test for these shapes :(");
    return false;
}

bool Shape::noContainmentTest(const char* warning) {
    logWarning(warning);
    return false;
}

} // namespace Zorvik
