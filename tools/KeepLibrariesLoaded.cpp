// Linked into every program of a sanitizer build. The OpenGL driver would be unloaded at the end, and the leak checker
// would then report all that only the driver's globals point to.
extern "C" int dlclose(void*) {
    return 0;
}
