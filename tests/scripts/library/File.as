#include "../include/Test.as"

void checkClosed(File@ file, const String &in what) {
    check(file.close() == -1 && file.getSize() == -1 && file.getPos() == -1 && file.setPos(0) == -1 &&
              file.movePos(0) == -1 && file.isEndOfFile(),
          what + ": positions");
    check(file.readString(4) == "" && file.readLine() == "" && file.readInt(4) == 0 && file.readDouble() == 0,
          what + ": reading");
    check(file.writeString("x") == -1 && file.writeInt(1, 4) == 0 && file.writeFloat(1) == 0, what + ": writing");
}

void opening() {
    File file;
    checkClosed(file, "a new file");
    checkEqual(file.open("opened.txt", "w"), 0);
    checkEqual(file.open("opened.txt", "rb"), -1, "an unknown mode");
    checkClosed(file, "after a failed open");
    check(file.open("missing", "r") == -1 && file.open(".", "r") == -1 && file.open(String(), "w") == -1, "bad names");

    file.open("/dev/full", "w");
    file.writeString("lost");
    checkEqual(file.close(), -1, "closing on a full disk");
}

void numbers() {
    File file;
    file.open("numbers.bin", "w");
    check(file.writeInt(0x1234, 2) == 1 && file.writeUInt(1, 0) == 0 && file.writeInt(-2, 12) == 1, "results");
    file.mostSignificantByteFirst = true;
    file.writeUInt(0x1234, 2);
    file.writeFloat(1);
    file.writeDouble(-2);

    file.open("numbers.bin", "r");
    const Array<uint8> bytes = {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34,
                                0x3F, 0x80, 0,    0,    0xC0, 0,    0,    0,    0,    0,    0,    0};
    checkEqual(file.getSize(), bytes.length(), "the size");
    for (uint i = 0; i < bytes.length(); ++i)
        checkEqual(file.readUInt(1), bytes[i], "byte " + String(i));

    file.setPos(9);
    check(file.readInt(3) == -0xEDCC && file.readFloat() == 1 && file.readDouble() == -2, "big-endian reads");
    file.mostSignificantByteFirst = false;
    file.movePos(-24);
    check(file.readInt(0) == 0 && file.readInt(2) == 0x1234 && file.readInt(12) == -2, "little-endian reads");
    check(file.getSize() == 24 && file.getPos() == 10 && file.setPos(-1) == -1, "positions");
    file.setPos(22);
    check(!file.isEndOfFile() && file.readUInt(4) == 0 && file.isEndOfFile(), "a short read");
}

void text() {
    String long;
    for (int i = 0; i < 1000; ++i)
        long += "0123456789";

    File file;
    file.open("text.txt", "w");
    checkEqual(file.writeString("a\0b\r\n"), 5, "bytes written");
    file.open("text.txt", "a");
    file.writeString(long + "\ncd");

    file.open("text.txt", "r");
    check(file.readLine() == "a\0b\r\n" && file.readLine() == long + "\n" && !file.isEndOfFile(), "lines");
    check(file.readLine() == "cd" && file.isEndOfFile() && file.readLine() == "", "the last line");
    file.setPos(5);
    check(file.readString(10000) == long && !file.isEndOfFile(), "a long string");
    check(file.readString(0xFFFFFFFF) == "\ncd" && file.isEndOfFile(), "more than there is");
}

void test() {
    opening();
    numbers();
    text();
}
