#!/usr/bin/env bash
# One copy of the runner's code and state: the drawing module defines none
# of the executable's symbols again, and takes those it uses (staged files,
# output folders) from the executable, which exports them.
#   drawing_module_symbols.sh PATH/TO/vestrel-batch PATH/TO/vestrel-batch-drawing.so
set -uo pipefail
source "$(dirname "$0")/checks.sh"
batch="$1"
module="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The global symbols a file defines for good (not weak), less the linker's own.
defined() {
  nm --defined-only --extern-only "$1" | awk '$2 ~ /^[BDGRST]$/ && $3 !~ /^(__bss_start|_edata|_end)$/ { print $3 }' |
    sort -u
}
defined "$batch" >"$scratch/batch.txt"
defined "$module" >"$scratch/module.txt"
nm -D --defined-only "$batch" | awk '{ print $3 }' | sort -u >"$scratch/exported.txt"
nm -D --undefined-only "$module" | awk '$2 ~ /^_ZN7vestrel/ { print $2 }' | sort -u >"$scratch/taken.txt"

check "the module takes the runner's code from the executable" \
  'grep -q "^_ZN7vestrel10StagedFile" "$scratch/taken.txt" && [ -z "$(comm -23 "$scratch/taken.txt" "$scratch/exported.txt")" ]'
twice="$(comm -12 "$scratch/batch.txt" "$scratch/module.txt" | c++filt)"
check "no symbol of the executable is defined again in the module" '[ -z "$twice" ] || { echo "$twice"; false; }'

finish_checks
