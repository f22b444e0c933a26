// The script that the engine starts with. It counts down for a moment, says how fast the frames came, and quits.

Control@ app;
Timer@ countdown; // A timer runs only while a handle to it is kept.
int secondsLeft = 3;
uint frames = 0;

void main(Control@ control) {
    @app = control;
    echo("Hello from Zorvik.");

    control.stepped += function(frameMs) { ++frames; };

    @countdown = control.createTimer(1000, true);
    countdown.elapsed += onSecond;
    countdown.start();
}

void onSecond() {
    echo("Frames in the last second: " + frames);
    frames = 0;
    if (--secondsLeft == 0)
        app.quit();
}
