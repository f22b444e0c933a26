/*
 * Holds the texts of a small model, copies them into strings that a test may edit, and writes
 * those under a temporary directory. The file names inside `WRAPPER` have to agree with the path
 * constants that `write` uses.
 */
#include "support/MD5Files.h"

namespace Zorvik::Test {
namespace {

constexpr const char* WRAPPER = R"(// The hero
mesh hero.md5mesh
mtllib hero.mtl
anim anims/walk.md5anim
)";

constexpr const char* LIBRARY = R"(mtl skin
zmat skin.zmat
)";

// The second vertex of "skin" follows "arm" alone: (2, 1, 0) turned a quarter is (-1, 2, 0), and
// the joint's position makes it (0, 2, 0). The last has a single weight of 0.5, so it lands on the
// square's corner (2, 0, 0) only when divided by the sum of its weights.
constexpr const char* MESH = R"(MD5Version 10
commandline "export hero"

numJoints 2
numMeshes 2

joints {
	"root"	-1 ( 0 0 0 ) ( 0 0 0 )		// the root
	"arm"	0 ( 1 0 0 ) ( 0 0 -0.70710678 )		// root
}

mesh {
	// meshes: body
	shader "skin"

	numverts 4
	vert 0 ( 0 0 ) 0 1
	vert 1 ( 0 1 ) 1 1
	vert 2 ( 1 1 ) 2 2
	vert 3 ( 1 0 ) 3 1

	numtris 2
	tri 0 0 1 2
	tri 1 0 2 3

	numweights 4
	weight 0 0 1 ( 0 0 0 )
	weight 1 1 1 ( 2 1 0 )
	weight 2 0 0.5 ( 2 4 0 )
	weight 3 1 0.5 ( 0 -1 0 )
}

mesh {
	shader "Tail"

	numverts 3
	vert 0 ( 0 0 ) 0 1
	vert 1 ( 0 0 ) 1 1
	vert 2 ( 0 0 ) 2 1

	numtris 1
	tri 0 2 1 0

	numweights 3
	weight 0 0 1 ( 0 0 1 )
	weight 1 0 1 ( 0 1 1 )
	weight 2 0 1 ( 1 0 1 )
}
)";

constexpr const char* ANIMATION = R"(MD5Version 10
commandline ""

numFrames 2
numJoints 2
frameRate 25.9
numAnimatedComponents 4

hierarchy {
	"root"	-1 5 2	// ( Tx Tz )
	"arm"	0 40 0	// root ( Qx Qz )
}

bounds {
	( -1 -2 -3 ) ( 1 2 3 )
	( 0 0 0 ) ( 4 5 6 )
}

baseframe {
	( 7 8 9 ) ( 0 0 0 )
	( 1 0 0 ) ( 0.1 0.6 0.2 )
}

frame 0 {
	0 0
	10 30
}

frame 1 {
	0.8 0.1 11 31
}
)";

} // namespace

MD5Files::MD5Files() : wrapper(WRAPPER), library(LIBRARY), mesh(MESH), animation(ANIMATION) {}

std::string MD5Files::write(TempDir& directory) const {
    directory.write("models/skin.zmat", "ZMA\nT=skin\n");
    directory.write(LIBRARY_PATH, library);
    directory.write(MESH_PATH, mesh);
    directory.write(ANIMATION_PATH, animation);
    return directory.write(WRAPPER_PATH, wrapper);
}

} // namespace Zorvik::Test
