#include "../include/Test.as"

String@ switchesOf(DebugInfo@ info) {
    return String("") + (info.skeletons ? "s" : "") + (info.boundingvolumes ? "b" : "") + (info.proxies ? "p" : "") +
           (info.ragdollCenterOfMass ? "r" : "") + (info.collectVolumes ? "c" : "");
}

void test() {
    Camera camera(90, 1, 0.1f, 100);
    check(camera.debugInfoRef is null, "none at first");
    @camera.debugInfoRef = DebugInfo();
    checkEqual(switchesOf(camera.debugInfoRef), "", "a new one");

    DebugInfo@ info = camera.debugInfoRef;
    info.skeletons = true;
    info.proxies = true;
    info.collectVolumes = true;
    info.setSkeletonOffset(Vector3(1, 0, 0));
    info.setDefaultMat(Material());
    info.setDefaultMat(null);
    checkEqual(switchesOf(cast<Camera>(camera.clone()).debugInfoRef), "spc", "that of a clone");

    @camera.debugInfoRef = null;
    check(camera.debugInfoRef is null, "cleared");
}
