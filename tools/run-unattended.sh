#!/usr/bin/env bash
# Lets the engine play for a few seconds on a display that nobody sees, saves what it showed, and ends it in order.
#
#   tools/run-unattended.sh EXECUTABLE SCREENSHOT.png
set -euo pipefail

PLAY_SECONDS=5 # From the first picture.
WAIT_SECONDS=15 # For the first picture.

screenshot=$2
grabs=$(mktemp -d)
rm -f -- "$screenshot"

"$1" &
engine=$!
# The engine takes SIGTERM as it does the closing of its window.
trap 'kill "$engine" 2>/dev/null || true; wait; rm -r "$grabs"' EXIT

# The script may end at any moment, so the latest picture is always at hand.
deadline=$((SECONDS + WAIT_SECONDS))
while ((SECONDS < deadline)) && kill -0 "$engine" 2>/dev/null; do
    sleep 0.5
    import -silent -window root -depth 8 "$grabs/now.ppm"
    [[ $(identify -format %k "$grabs/now.ppm") != 1 ]] || continue
    [[ -f $grabs/latest.ppm ]] || deadline=$((SECONDS + PLAY_SECONDS))
    mv "$grabs/now.ppm" "$grabs/latest.ppm"
done

status=0
kill "$engine" 2>/dev/null || true
wait "$engine" || status=$?

echo
if [[ -f $grabs/latest.ppm ]]; then
    convert "$grabs/latest.ppm" "$screenshot"
    echo "Saved a screenshot as $screenshot"
else
    echo "The script showed no picture, so there is no screenshot."
fi
exit "$status"
