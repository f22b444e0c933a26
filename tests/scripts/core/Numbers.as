#include "../include/Test.as"

void limits() {
    check(MAX_ZUINT == 4294967295 && MIN_ZUINT == 0 && MAX_ZINT == 2147483647 && MIN_ZINT == -2147483647 - 1);
    check(MAX_ZSHORT == 32767 && MIN_ZSHORT == -32768 && MAX_ZUSHORT == 65535 && MIN_ZUSHORT == 0);
    check(MAX_ZFLOAT > 3.4e38f && INF_ZFLOAT > MAX_ZFLOAT && MIN_ZFLOAT > 0 && MIN_ZFLOAT < 1.2e-38f);
    check(PI == 3.14159274f && TAU == 6.28318548f);
    MAX_ZFLOAT = 5;
    checkNear(MAX_ZFLOAT, 5, "a float limit can be assigned");
}

void extremes() {
    check(max(zByte(-1), zByte(1)) == 1 && max(zUByte(255), zUByte(1)) == 255, "8 bits");
    check(min(zShort(-1), zShort(1)) == -1 && min(zUShort(65535), zUShort(1)) == 1, "16 bits");
    check(max(-1, 1) == 1 && max(MAX_ZUINT, zUInt(1)) == MAX_ZUINT, "32 bits");
    check(min(zInt64(-1) << 40, zInt64(1)) == zInt64(-1) << 40 && min(zUInt64(1) << 63, zUInt64(1)) == 1, "64 bits");
    check(min(1.5f, 2.5f) == 1.5f && max(1.5, 2.5) == 2.5, "floating point");
}

void randomNumbers() {
    check(rand() == 41 && rand() == 18467 && rand() == 6334, "the first seed is 1");
    srand(1);
    checkEqual(rand(), 41);
    int largest = 0;
    for (int i = 0; i < 1000; ++i)
        largest = max(largest, rand());
    check(largest <= RAND_MAX && largest > 32000);
}

void test() {
    limits();
    extremes();
    randomNumbers();
}
