#include "../include/Test.as"

void test() {
    Level level(Scene(Partition()));
    expectLog("ERROR - Level::Load: filename has no extension. Unable to determine filetype");
    check(!level.load("Town."));
    expectLog("ERROR - Level::Load: No loader found for specified level filetype.");
    check(!level.load("Town.3ds"));

    checkEqual(level.getCameraCount() + level.getLightCount() + level.getObjectCount() + level.getLocatorCount(), 0);
    check(level.getCamera(0) is null && level.getLight("sun") is null, "cameras and lights");
    check(level.getObject("box") is null && level.getLocator(0) is null, "objects and locators");

    expectLog("ERROR - Level::Load: The level has no scene to load into.");
    check(!Level(null).load("Town.fbx"));
}
