#!/usr/bin/env bash
# Runs the test of a stream of 30 reliable messages a second in each direction across a relay that loses a tenth of
# the datagrams each way and delays each by 100 ms, for two minutes, sixteen times, and tells how many connections
# held, with the longest stall of each run. CI runs it once, for 20 s.
#
#   tools/lossy-stream.sh [RUNS] [SECONDS] [AT_ONCE] [LOSS_PERCENT]
#
# A loss beyond the tenth that a connection is said to survive measures how it fares there.
# A failed run's output, with the relay's seed (ZORVIK_RELAY_SEED repeats it), is kept in build/lossy-stream/.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh

runs=${1:-16}
seconds=${2:-120}
at_once=${3:-4}
loss=${4:-10}

install_packages >&2
build release network_tests >&2

logs=build/lossy-stream
rm -rf "$logs" && mkdir -p "$logs"
run() {
    ZORVIK_STREAM_SECONDS=$seconds ZORVIK_STREAM_LOSS=$loss build/tests/network/network_tests \
        --gtest_filter='LossyLinkTest.AStreamOfReliableMessagesCrossesTheToleratedLossOnceAndInOrder' >"$logs/$1.log" 2>&1
}

echo "$runs runs of ${seconds} s at $loss% loss each way, $at_once at once" >&2
for ((i = 1; i <= runs; ++i)); do
    run "$i" &
    while (($(jobs -rp | wc -l) >= at_once)); do
        wait -n || true
    done
done
wait || true

held=0
for ((i = 1; i <= runs; ++i)); do
    if grep -q '^\[  PASSED  \]' "$logs/$i.log"; then
        ((++held))
        echo "run $i: held; $(grep -h 'messages to' "$logs/$i.log" | tr '\n' ';' | sed 's/;$//')"
        rm "$logs/$i.log"
    else
        echo "run $i: FAILED; $(grep -hE 'seed|Failure|after' "$logs/$i.log" | tr '\n' ' ')"
    fi
done
echo "$held of $runs connections held for ${seconds} s at $loss% loss each way"
((held == runs))
