#!/bin/sh
# Makes Assets/Sounds/Chime.ogg, the sound of the sound sample: one second of a struck bar.
# It is mono, because only mono sounds are positioned.
set -eu

out="$(dirname "$0")/../Assets/Sounds/Chime.ogg"
rate=22050

mkdir -p "$(dirname "$out")"
LC_ALL=C awk -v rate=$rate '
function partial(ratio, decay) { return sin(6.2831853 * 660 * ratio * t) * exp(-decay * t) }
BEGIN {
    for (i = 0; i < rate; i++) {
        t = i / rate
        envelope = (1 - exp(-800 * t)) * (1 - t) # Zero at both ends, so that the sound loops without a click.
        level = envelope * (0.5 * partial(1, 3) + 0.2 * partial(2.76, 7) + 0.1 * partial(5.4, 14))
        sample = (int(level * 32767) + 65536) % 65536
        printf "%c%c", sample % 256, int(sample / 256)
    }
}' | oggenc --quiet --raw --raw-chan=1 --raw-rate=$rate --serial=1 --output="$out" -
