#include "../include/Test.as"

void test() {
    check(Argument(zByte(-2)).type() == AT_BYTE && Argument(zByte(-2)).byteVal == -2, "byte");
    check(Argument(zUByte(200)).type() == AT_UBYTE && Argument(zUByte(200)).uByteVal == 200, "unsigned byte");
    check(Argument(zShort(-300)).type() == AT_SHORT && Argument(zShort(-300)).shortVal == -300, "short");
    check(Argument(zUShort(60000)).type() == AT_USHORT && Argument(zUShort(60000)).uShortVal == 60000, "unsigned short");
    check(Argument(zInt(-1)).type() == AT_INT && Argument(zInt(-1)).uIntVal == 4294967295, "int read as unsigned");
    check(Argument(zUInt(7)).type() == AT_UINT && Argument(zUInt(7)).intVal == 7, "unsigned read as int");
    check(Argument(1.5f).type() == AT_FLOAT && Argument(1.5f).floatVal == 1.5f, "float");
    check(Argument(zDouble(0.1)).type() == AT_DOUBLE && Argument(zDouble(0.1)).doubleVal == 0.1, "double");

    const zInt64 large = zInt64(1) << 40;
    check(Argument(-large).type() == AT_INT64 && Argument(-large).int64Val == -large, "64 bits");
    check(Argument(zUInt64(large)).type() == AT_UINT64 && Argument(zUInt64(large)).uInt64Val == zUInt64(large),
          "64 bits, unsigned");

    Argument blank;
    Argument copy(blank);
    checkEqual(copy.int64Val, 0, "a copy of the default");

    copy = Argument(1.0f);
    Argument second(copy);
    copy.floatVal = 2;
    check(second.type() == AT_FLOAT && second.uIntVal == 0x3F800000, "a copy is on its own");
}
