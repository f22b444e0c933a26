#pragma once

#include <variant>

namespace Zorvik {

class Mesh;
class Model;
class Surface;

/// Where a geometry takes its triangles from. A surface gives the whole of its mesh, and a model that of each surface.
using MeshSource = std::variant<const Mesh*, const Surface*, const Model*>;

} // namespace Zorvik
