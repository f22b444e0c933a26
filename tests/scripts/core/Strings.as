#include "../include/Test.as"

void conversions() {
    checkEqual(String(1.5f) + String(true) + String(-3) + String(MAX_ZUINT), "1.5true-34294967295");
    checkEqual(String("a", "b") + String("c", "d", "e") + String("f", "g", "h", "i") + String("j", "k", "l", "m", "n"),
               "abcdefghijklmn");
    String text;
    text.fromInt(-12);
    check(text == "-12" && text.toInt() == -12);
    text.fromUint(12);
    check(text == "12" && text.toUint() == 12);
    text.fromFloat(0.25f);
    check(text == "0.25" && text.toFloat() == 0.25f);
    text.fromBool(true);
    check(text == "true" && text.toBool());
}

void searches() {
    String text = "one two one";
    check(text.findFirst('o') == 0 && text.findFirst('o', 1) == 6 && text.findFirst("one", 1) == 8, "findFirst");
    check(text.findLast('o') == 8 && text.findLast('o', 7) == 6 && text.findLast("one") == 8, "findLast");
    checkEqual(text.findFirst("three"), text.length(), "not found");
    checkEqual(text.subString(4, 3), "two");
    expectLog("ERROR - ");
    checkEqual(text.subString(11, 1), "");

    check(text[0] == 'o' && text[11] == 0, "the terminator can be read");
    check(String()[0] == 0, "also that of an empty string");
    checkThrows(function() { "abc"[4]; }, "an index past the terminator");
}

void changes() {
    String text = "Banana";
    checkEqual(text.getUpperCase() + text.getLowerCase() + text, "BANANAbananaBanana");
    checkEqual(text.replaceAll('a', 'o', 0), 3);
    checkEqual(text.removeAll('n', 0), 2);
    text.toUpperCase();
    (text += '!') += text;
    checkEqual(text, "BOOO!BOOO!");
    text.toLowerCase();
    text = text;
    checkEqual(text, "booo!booo!");
}

void comparisons() {
    String text = "abc";
    check(text < "abd" && text > "ABC" && text != "ABC");
    check(text.compare("ABC", false) == 0 && text.compare("ABC", true) != 0);
}

void identity(bool first) {
    String text = first ? "a" : "b";
    String copy = text;
    String@ alias = text;
    text += "+";
    checkEqual(alias + copy, first ? "a+a" : "b+b");
}

void test() {
    conversions();
    searches();
    changes();
    comparisons();
    identity(true);
    identity(false);
}
