#!/usr/bin/env bash
# Builds the fuzzers of the FBX, 3DS and MD5 readers with clang, and runs each for a while, side by side.
# A crash, overrun, leak or hang stops that fuzzer and leaves the input that caused it in build-fuzz/findings/.
#
#   tools/fuzz.sh [SECONDS_EACH] [EXTRA_SEED_FILE]...
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh

seconds=${1:-180}
shift $(($# > 0 ? 1 : 0))

install_packages >&2
install_packages tools/fuzz-packages.txt >&2
build fuzz >&2

cd build-fuzz
mkdir -p findings
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/../tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1
pids=()
for name in fbx a3ds md5; do
    fuzzer=tests/fuzz/fuzz_$name
    corpus=corpus/$name
    "$fuzzer" --write-seeds "$corpus" >/dev/null
    # Files of the format from elsewhere make a richer start; the fuzzer keeps only those that it can use.
    for seed in "$@"; do
        case ${seed,,} in
        *.fbx) [[ $name == fbx ]] && cp -- "$seed" "$corpus/" ;;
        *.3ds) [[ $name == a3ds ]] && cp -- "$seed" "$corpus/" ;;
        esac
    done
    dictionary=()
    [[ -f ../tests/fuzz/$name.dict ]] && dictionary=(-dict="../tests/fuzz/$name.dict")
    "$fuzzer" "$corpus" "${dictionary[@]}" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=512 -artifact_prefix="findings/$name-" -print_final_stats=1 >"$name.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || status=1
done
for name in fbx a3ds md5; do
    echo "== $name: $(grep -E '^(stat::number_of_executed_units|SUMMARY|==[0-9]+==ERROR)' "$name.log" | tr '\n' ' ')"
done
ls findings
exit "$status"
