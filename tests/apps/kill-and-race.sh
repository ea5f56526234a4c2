#!/usr/bin/env bash
# Conversions killed at random moments over existing sets, and pairs of conversions racing into
# one new folder, for every multi-file family. After each kill, `info` reads the set (and so
# completes what the killed run left) and the set must be byte for byte the whole old one or the
# whole new one; at the end no temporary of any run is left. Every racing conversion succeeds
# and leaves the whole set.
#
#   kill-and-race.sh QOLMAR-CLI INPUT [KILLS] [PAIRS]
set -u
cli=$1
input=$2
kills=${3:-200}
pairs=${4:-200}
families=(winnmr winnmr-ascii uxnmr-binary uxnmr-ascii topspin)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "kill-and-race: $*" >&2
    exit 1
}

# Two different spectra: all of the input, and a part of it.
"$cli" convert "$input" "$work/a.pcn" --to pcnmr >/dev/null || fail "cannot make input a"
"$cli" convert "$input" "$work/b.pcn" --to pcnmr --points 1000:9999 >/dev/null ||
    fail "cannot make input b"

# Where family f's set goes below a folder, and the data file that info reads.
target() { case $1 in winnmr*) echo "$2/s" ;; *) echo "$2/set" ;; esac; }
data() {
    case $1 in
    winnmr*) echo "$2/s.1r" ;;
    topspin) echo "$2/set/pdata/1/1r" ;;
    *) echo "$2/set/1r" ;;
    esac
}
# The folder holds exactly the files of reference folder $2, temporaries aside.
same() { diff -rq -x '.qolmar-*' "$1" "$2" >/dev/null 2>&1; }

for f in "${families[@]}"; do
    for s in a b; do
        mkdir -p "$work/ref-$s-$f"
        "$cli" convert "$work/$s.pcn" "$(target "$f" "$work/ref-$s-$f")" --to "$f" >/dev/null ||
            fail "$f: cannot write reference set $s"
    done
    mkdir -p "$work/$f"
    "$cli" convert "$work/a.pcn" "$(target "$f" "$work/$f")" --to "$f" >/dev/null ||
        fail "$f: cannot write the first set"
done

# A delay within the time one conversion takes, so that kills fall at every stage of it.
start=$(date +%s%N)
"$cli" convert "$work/b.pcn" "$(target topspin "$work/topspin")" --to topspin --force >/dev/null
span=$((($(date +%s%N) - start) / 1000 + 500)) # microseconds

killed=0
for ((i = 0; i < kills; i++)); do
    f=${families[i % ${#families[@]}]}
    s=$([ $((RANDOM % 2)) -eq 0 ] && echo a || echo b)
    delay=$((RANDOM * 32768 + RANDOM))
    delay=$((delay % span))
    # In a shell of its own, whose notice of the kill goes nowhere.
    status=$({
        timeout -s KILL "$(printf '0.%06d' "$delay")" \
            "$cli" convert "$work/$s.pcn" "$(target "$f" "$work/$f")" --to "$f" --force \
            >/dev/null 2>&1
        echo $?
    } 2>/dev/null)
    [ "$status" -eq 137 ] && killed=$((killed + 1))
    "$cli" info "$(data "$f" "$work/$f")" >/dev/null 2>&1 ||
        fail "$f: the set does not load after run $i"
    same "$work/$f" "$work/ref-a-$f" || same "$work/$f" "$work/ref-b-$f" ||
        fail "$f: run $i left a mixed set: $(diff -rq -x '.qolmar-*' "$work/$f" "$work/ref-a-$f")"
done
# The next run that writes into each folder removes what the killed ones left.
for f in "${families[@]}"; do
    "$cli" convert "$work/a.pcn" "$(target "$f" "$work/$f")" --to "$f" --force >/dev/null ||
        fail "$f: the conversion after the kills failed"
done
left=$(find "$work" -name '.qolmar-*' | head -5)
[ -z "$left" ] || fail "temporaries left: $left"

for ((i = 0; i < pairs; i++)); do
    f=${families[2 + i % 3]} # the families that create their folder
    folder="$work/race/$i"
    mkdir -p "$folder"
    "$cli" convert "$work/a.pcn" "$folder/set" --to "$f" --force >"$folder/one" 2>&1 &
    one=$!
    "$cli" convert "$work/a.pcn" "$folder/set" --to "$f" --force >"$folder/two" 2>&1 &
    two=$!
    wait $one || fail "$f: race $i failed: $(cat "$folder/one")"
    wait $two || fail "$f: race $i failed: $(cat "$folder/two")"
    rm "$folder/one" "$folder/two"
    same "$folder" "$work/ref-a-$f" || fail "$f: race $i left a set that is not whole"
done
left=$(find "$work" -name '.qolmar-*' | head -5)
[ -z "$left" ] || fail "temporaries left after the races: $left"

echo "kill-and-race: $kills conversions ($killed killed) whole, $pairs races without a failure"
