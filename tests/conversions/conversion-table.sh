#!/usr/bin/env bash
# conversion-table.sh CLI EXAMPLES REALDATA TABLE [--record]
#
# Converts every family into every family and target and compares the bytes written with TABLE,
# one line per written file: "<sha256>  <path>", or "refused  <path>" for a conversion the
# program declines. The inputs are the bundled example spectrum (EXAMPLES/uxnmr/1r) and, when
# REALDATA holds it, the real experiment's decay and processed spectrum; each input is first
# written as every family, and each of those files is then converted into every target, whole
# and as a window of its points. With --record the table is written instead of compared.
set -euo pipefail
cli="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
examples="$(cd "$2" && pwd)"
realdata="$(cd "$3" 2>/dev/null && pwd || echo /nonexistent)"
table="$(cd "$(dirname "$4")" && pwd)/$(basename "$4")"
record="${5:-}"

families=(calm pcnmr disnmr winnmr uxnmr-binary uxnmr-ascii winnmr-ascii)
targets=("${families[@]}" topspin jcamp)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

declare -A sources=([example]="$examples/uxnmr/1r")
if [ -f "$realdata/menthol-1h/10/fid" ]; then
    sources[real-fid]="$realdata/menthol-1h/10/fid"
    sources[real-1r]="$realdata/menthol-1h/10/pdata/1/1r"
fi

# The OUTPUT argument for a target: a directory, a base path or a file.
output() {
    case "$2" in
        uxnmr-binary | uxnmr-ascii | topspin) echo "$1/" ;;
        jcamp) echo "$1.jdx" ;;
        *) echo "$1" ;;
    esac
}

# The data file that stands for a written set, as the next conversion's input.
input_of() {
    case "$2" in
        uxnmr-binary | uxnmr-ascii) [ -f "$1/fid" ] && echo "$1/fid" || echo "$1/1r" ;;
        winnmr | winnmr-ascii) [ -f "$1.fid" ] && echo "$1.fid" || echo "$1.1r" ;;
        *) echo "$1" ;;
    esac
}

convert() {  # convert INPUT OUTPUT FAMILY [--points A:B]: the written paths, or "refused"
    local written
    if written="$("$cli" convert "$1" "$2" --to "$3" "${@:4}" 2>/dev/null)"; then
        echo "$written"
    else
        echo "refused $2"
    fi
}

lines=()
for name in $(printf '%s\n' "${!sources[@]}" | sort); do
    for family in "${families[@]}"; do
        seed="seed/$name-$family"
        mkdir -p seed
        while read -r path; do
            [ -f "$path" ] && lines+=("$(sha256sum "$path")")
        done < <(convert "${sources[$name]}" "$(output "$seed" "$family")" "$family")
        from="$(input_of "$seed" "$family")"
        [ -e "$from" ] || { lines+=("refused  $seed"); continue; }
        for target in "${targets[@]}"; do
            for window in whole 100:1099; do
                out="out/$name-$family-$target-${window/:/-}"
                mkdir -p out
                args=()
                [ "$window" = whole ] || args=(--points "$window")
                while read -r path; do
                    case "$path" in
                        "refused "*) lines+=("refused  ${path#refused }") ;;
                        *) [ -f "$path" ] && lines+=("$(sha256sum "$path")") ;;
                    esac
                done < <(convert "$from" "$(output "$out" "$target")" "$target" "${args[@]}")
            done
        done
    done
done

result="$(printf '%s\n' "${lines[@]}" | sort -k2)"
if [ "$record" = --record ]; then
    echo "$result" >"$table"
    echo "recorded $(echo "$result" | wc -l) files in $table"
    exit 0
fi
# Without the real experiment only the example's rows are compared.
expected="$(if [ -n "${sources[real-fid]:-}" ]; then cat "$table"; else grep -v '  [a-z]*/real-' "$table"; fi)"
if ! diff <(echo "$result") <(echo "$expected"); then
    echo "conversion output differs from $table (< now, > recorded)"
    exit 1
fi
echo "$(echo "$result" | wc -l) files as recorded"
