#include "../include/Test.as"

// Through the real executable, which reads DAE and DXF files in the import program beside it.
void test() {
    ResourcePool pool;
    expectLog("WARNING - Failed to initialize fbxImporter: Importing the file needs more than 256 MiB");
    check(pool.getModel("../../tests/loaders/fbx/files/damaged_index_list.dae") is null,
          "a file that Assimp runs away with");
    expectLog("WARNING - Failed to initialize fbxImporter: The importer crashed with signal 6 (ABRT)");
    check(pool.getModel("../../tests/loaders/fbx/files/extra_polygon.dae") is null, "a file that Assimp crashes on");
    Model@ duck = pool.getModel("/usr/share/assimp/models/Collada/duck_triangulate.dae");
    check(duck !is null && duck.getSurfaceCount() == 1, "a sound file afterwards");
}
