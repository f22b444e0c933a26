// What every test script includes. A test defines `void test()`:
//
//     #include "../include/Test.as"
//
//     void test() {
//         checkNear(Vector3(3, 4, 0).length(), 5, "length");
//         afterFrames(10, function() { check(ticks > 0, "the timer has fired"); });
//     }
//
// It is done when `test` and all that `afterFrames` has scheduled have run. It fails on a failed check, a build error,
// a warning, error or exception that it didn't announce, a crash or a time-out. With the line `//! concurrent` it also
// runs under the thread sanitizer. It may write files into its working directory.

Control@ control;

/// `what` names the check in the report of its failure.
void check(bool condition, const String &in what = "") {
    ++Test::checkCount;
    if (!condition)
        Test::request("failed check " + String(Test::checkCount) + ": " + what);
}

void checkEqual(int64 actual, int64 expected, const String &in what = "") {
    Test::compare(actual == expected, String(int(actual)), String(int(expected)), what);
}

void checkEqual(const String &in actual, const String &in expected, const String &in what = "") {
    Test::compare(actual == expected, actual, expected, what);
}

void checkNear(float actual, float expected, const String &in what = "", float tolerance = 0.0001f) {
    Test::compare(max(actual - expected, expected - actual) <= tolerance, String(actual), String(expected), what);
}

void checkNear(const Vector2 &in actual, const Vector2 &in expected, const String &in what = "",
               float tolerance = 0.0001f) {
    Test::compare(actual.distance(expected) <= tolerance, actual.toString(), expected.toString(), what);
}

void checkNear(const Vector3 &in actual, const Vector3 &in expected, const String &in what = "",
               float tolerance = 0.0001f) {
    Test::compare(actual.distance(expected) <= tolerance, actual.toString(), expected.toString(), what);
}

/// Either sign of a quaternion passes, since both are the same rotation.
void checkNear(const Quaternion &in actual, const Quaternion &in expected, const String &in what = "",
               float tolerance = 0.0001f) {
    const Vector4 other(expected.x, expected.y, expected.z, expected.w);
    const float sign = actual.dot(other) < 0 ? -1.0f : 1.0f;
    const Vector4 difference(actual.x - sign * other.x, actual.y - sign * other.y, actual.z - sign * other.z,
                             actual.w - sign * other.w);
    Test::compare(difference.length() <= tolerance, actual.toString(), expected.toString(), what);
}

/// The exception is caught, so it needs no announcement.
void checkThrows(Action@ action, const String &in what = "") {
    bool thrown = false;
    try {
        action();
    } catch {
        thrown = true;
    }
    check(thrown, what + " should raise an exception");
}

/// Announces one later line of the log that contains `text`. Lines start with "WARNING - ", "ERROR - " or nothing.
void expectLog(const String &in text) {
    Test::request("expect " + text);
}

/// Announces a script exception, whose text starts with `text`, that nothing catches. Raise it from a callback or a
/// scheduled action: `test` itself must run to its end.
void expectException(const String &in text) {
    expectLog("WARNING - Exception while running script: " + text);
}

/// From now on, warnings and errors that contain `text` may come any number of times.
void allowLog(const String &in text) {
    Test::request("allow " + text);
}

/// The process must be ended by this signal, and need not be done by then.
void expectSignal(int number) {
    Test::request("signal " + String(number));
}

/// Has the runner carry out a shell command, which must succeed. The script goes on meanwhile. $ZORVIK_PID is the id
/// of this process.
void runCommand(const String &in command) {
    Test::request("run " + command);
}

/// Calls `action` in a later frame, after the test's own step callbacks; 1 is the next. The action may schedule more.
void afterFrames(uint frames, Action@ action) {
    Test::Scheduled@ last = Test::schedule;
    while (last.next !is null)
        @last = last.next;
    @last.next = Test::Scheduled();
    last.next.frame = Test::frame + max(frames, uint(1));
    @last.next.action = action;
}

/// Keeps the frames running until the test calls `done`.
void waitForDone() {
    Test::waiting = true;
}

void done() {
    Test::request("done");
    control.quit();
}

void main(Control@ theControl) {
    @control = theControl;
    Test::request("start");
    control.stepped += Test::resume;
    control.stepped += Test::step;
    test();
    Test::returned = true;
}

namespace Test {

class Scheduled {
    uint frame;
    Action@ action;
    Scheduled@ next;
}

/// The head of a list; it has no action itself.
Scheduled schedule;
uint frame = 0;
uint checkCount = 0;
bool waiting = false;
bool returned = false;
bool stepping = false;

void request(const String &in text) {
    echo("[test] " + text);
}

void compare(bool same, const String &in actual, const String &in expected, const String &in what) {
    check(same, what + " is " + actual + ", not " + expected);
}

/// An action that raises an exception costs `step` its subscription.
void resume(float) {
    if (stepping)
        control.stepped += step;
    stepping = false;
}

void step(float) {
    if (!returned)
        request("failed: an exception ended test()");
    stepping = true;
    ++frame;
    for (Scheduled@ before = schedule; before.next !is null;) {
        Scheduled@ item = before.next;
        if (item.frame > frame) {
            @before = item;
            continue;
        }
        @before.next = item.next;
        item.action();
    }
    stepping = false;
    if (schedule.next is null && !waiting)
        done();
}

}
