#!/usr/bin/env bash
# Compiles each source and header changed since a base revision on its own, with the flags its
# batch has in the jumbo tree but without the precompiled standard headers (-fsyntax-only: the
# front end is what finds a missing include). A batch compiles its files one after the other, so
# a file that leans on an include of the file before it builds there and fails here.
# Usage: Tools/check-single-files.sh [build folder (build)] [base revision]
# The base by default: the first parent of a merge (what the landing brought), else where the
# branch left main, else the commit before.
set -euo pipefail
tree=${1:-build}
base=${2:-}
jobs=${JOBS:-$(nproc)}
commands=$tree/compile_commands.json
if [[ ! -f $commands ]]; then
  echo "check-single-files: no $commands (configure the tree first)" >&2
  exit 1
fi
if [[ -z $base ]]; then
  if git rev-parse -q --verify HEAD^2 >/dev/null; then
    base=HEAD^1
  else
    base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD~1)
    [[ $base == "$(git rev-parse HEAD)" ]] && base=HEAD~1
  fi
fi
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  echo "check-single-files: no base revision $base (a shallow clone?); give one as the second argument" >&2
  exit 1
fi
mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h' | grep -v '^Platform/ThirdParty/' || true)
if (( ${#files[@]} == 0 )); then
  echo "check-single-files: no source or header changed since $(git rev-parse --short "$base")"
  exit 0
fi
root=$(pwd)
# The command that compiles a unit (the jumbo batch that includes the file, else the file itself),
# and the folder it runs in; CMake writes each field on a line of its own.
entry() {
  grep -F -B2 "\"file\": \"$1\"" "$commands" | sed -n 's/^ *"\(directory\|command\)": "\(.*\)",$/\2/p'
}
plan=$(mktemp)
trap 'rm -f "$plan"' EXIT
for file in "${files[@]}"; do
  unit=
  if [[ $file == *.cpp ]]; then
    unit=$(grep -rlF --include='*.cpp' "#include \"$file\"" "$tree" 2>/dev/null | grep /jumbo/ | head -n 1 || true)
    [[ -z $unit ]] && unit=$root/$file
  else
    # A header takes the flags of the unit of a source that includes it (its target's
    # definitions), else of a unit of its folder, else of any unit.
    includer=$(git grep -l -F "#include \"$file\"" -- '*.cpp' 2>/dev/null | head -n 1 || true)
    [[ -n $includer ]] && unit=$(grep -rlF --include='*.cpp' "#include \"$includer\"" "$tree" 2>/dev/null | grep /jumbo/ | head -n 1 || true)
    [[ -z $unit && -n $includer ]] && unit=$root/$includer
    [[ -z $unit ]] && unit=$(grep -o "\"file\": \"[^\"]*/jumbo/$(basename "$(dirname "$file")" | tr 'A-Z' 'a-z')[^\"]*\"" "$commands" | head -n 1 | sed 's/"file": "\(.*\)"/\1/' || true)
    [[ -z $unit ]] && unit=$(grep -m1 -o '"file": "[^"]*/jumbo/[^"]*"' "$commands" | sed 's/"file": "\(.*\)"/\1/')
  fi
  mapfile -t fields < <(entry "$(realpath -m "$unit")")
  if (( ${#fields[@]} < 2 )); then
    [[ $file == *.cpp ]] && echo "check-single-files: $file is in no unit of $tree; skipped"
    continue
  fi
  command=$(printf '%s' "${fields[1]}" | sed -e 's/\\"/"/g' -e 's/\\\\/\\/g' \
    -e 's/ -include-pch [^ ]*//g' -e 's/ -o [^ ]*//' -e 's/ -c [^ ]*$//')
  language=c++
  [[ $file == *.h ]] && language=c++-header
  printf '%s\t%s -fsyntax-only -x %s %s\n' "${fields[0]}" "$command" "$language" "$root/$file" >>"$plan"
done
echo "check-single-files: ${#files[@]} files changed since $(git rev-parse --short "$base"), compiled on their own"
# Every file is compiled; the failures are listed at the end and fail the check.
# The compilers' messages go to the log as they come; the failures are kept apart (a tee to
# /dev/stderr would reopen a log file given as stderr and truncate it).
results=$(mktemp)
trap 'rm -f "$plan" "$results"' EXIT
tr '\n' '\0' <"$plan" | xargs -0 -P "$jobs" -I{} bash -c '
  line="$1"; cd "${line%%$'"'"'\t'"'"'*}" && eval "${line#*$'"'"'\t'"'"'}" >&2 || echo "FAILED ${line##* }"' _ {} >"$results" || true
failed=$(grep '^FAILED ' "$results" || true)
if [[ -n $failed ]]; then
  echo "check-single-files: these do not compile on their own (a missing include?):" >&2
  echo "$failed" >&2
  exit 1
fi
