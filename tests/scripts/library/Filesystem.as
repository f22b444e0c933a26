#include "../include/Test.as"

String@ joined(const Array<String@>@ names) {
    String text;
    for (uint i = 0; i < names.length(); ++i)
        text += names[i] + ";";
    return text;
}

void write(const String &in path, const String &in text) {
    File file;
    file.open(path, "w");
    file.writeString(text);
}

void paths() {
    Filesystem fs;
    const String start = fs.getCurrentPath();
    check(fs.makeDir("saves") == 0 && fs.makeDir("saves") == -1 && fs.makeDir("no/parent") == -1, "makeDir");
    check(fs.changeCurrentPath("saves/\\/") && !fs.changeCurrentPath("missing") && !fs.changeCurrentPath(""), "results");
    checkEqual(fs.getCurrentPath(), start + "/saves", "the current path");
    checkEqual(Filesystem().getCurrentPath(), start, "another object's path");

    fs.makeDir("a:b");
    check(fs.isDir(start + "/a:b") && fs.getDirs().isEmpty(), "a colon makes a path absolute");

    check(fs.changeCurrentPath("//") && fs.getCurrentPath() == "/", "the root");
    check(fs.changeCurrentPath("proc") && fs.getCurrentPath() == "/proc", "below the root");
    check(fs.isLink("self") && fs.isDir("self") && !fs.isLink("/proc"), "links");
}

void files() {
    Filesystem fs;
    fs.changeCurrentPath("saves");
    fs.makeDir("old");
    write("saves/b", "12345");
    write("saves/é", "1");
    check(fs.getSize("b") == 5 && fs.getSize("old") == -1 && fs.getSize("missing") == -1 && !fs.isDir("b"), "sizes");

    check(fs.copyFile("b", "é") == -1 && fs.move("b", "é") == -1 && fs.getSize("é") == 1, "a target stays");
    check(fs.copyFile("b", "a") == 0 && fs.move("b", "old/b") == 0 && fs.getSize("old/b") == 5, "copy and move");
    checkEqual(joined(fs.getFiles()), "a;é;", "the files");
    checkEqual(joined(fs.getDirs()), "old;", "the directories");

    check(fs.removeDir("old") == -1 && fs.removeDir("a") == -1 && fs.deleteFile("old") == -1, "the wrong removals");
    check(fs.deleteFile("old/b") == 0 && fs.move("old", "new") == 0 && fs.changeCurrentPath("new"), "moving a directory");
    check(fs.removeDir(fs.getCurrentPath()) == 0 && fs.getFiles().isEmpty(), "listing a directory that is gone");
}

void test() {
    paths();
    files();
}
