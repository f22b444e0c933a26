#pragma once

#include "core/shapes/AABox.h"

#include <string>
#include <string_view>

namespace Zorvik {
class Model;
}

/// Files that other tools wrote, and what an independent importer finds in them.
namespace Zorvik::Test {

/// The absolute path of a file of the package assimp-testmodels, such as "3DS/fels.3ds".
[[nodiscard]] std::string sampleModelPath(std::string_view relative);

struct GeometrySummary {
    uint32_t triangleCount = 0;
    double area = 0.0;
    AABox bounds;
};

/// Of the triangles that the model's surfaces draw.
[[nodiscard]] GeometrySummary summarize(const Model& model);

/// Of the triangles that Assimp imports, placed by their nodes and turned from its Y-up to Z-up.
/// A file that it refuses fails the test.
[[nodiscard]] GeometrySummary summarizeWithAssimp(const std::string& path);

/// `tolerance` is relative to the size of the reference.
void expectSameGeometry(const GeometrySummary& actual, const GeometrySummary& reference, float tolerance = 1e-4f);

} // namespace Zorvik::Test
