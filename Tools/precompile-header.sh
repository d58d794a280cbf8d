#!/usr/bin/env bash
# Compiler launcher of the precompiled headers (vorna_precompiled_header in
# cmake/VornaHelpers.cmake): runs the compile, then writes "<output>.sum", which ccache hashes
# in place of the precompiled header itself. The header embeds its build folder's paths, so its
# bytes differ between clones of the same source; the sum names only what decides its meaning
# (the compiler, the arguments with the source and build folders taken out, every header it
# read and their contents), so that a batch compiled against it in one clone is found in the
# cache from another.
# Usage: precompile-header.sh <source root> <compiler> <arguments...>
set -euo pipefail
source_root="$1"
shift
"$@"
output="" depfile=""
previous=""
for argument in "$@"; do
    case "$previous" in
        -o) output="$argument" ;;
        -MF) depfile="$argument" ;;
    esac
    previous="$argument"
done
[ -n "$output" ] && [ -n "$depfile" ] || { echo "precompile-header.sh: no -o or -MF in the command" >&2; exit 1; }
build_root="$PWD"
normalise() { sed -e "s|$build_root|<build>|g" -e "s|$source_root|<source>|g"; }
{
    "$1" --version
    printf '%s\n' "$@" | tail -n +2 | normalise
    # The dependency file: "target: dep dep \" lines; every header after the colon.
    sed -e 's/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | grep -v '^$' | while read -r header; do
        printf '%s ' "$header" | normalise
        sha256sum < "$header"
    done
} | sha256sum | cut -d' ' -f1 > "$output.sum.tmp"
mv "$output.sum.tmp" "$output.sum"
