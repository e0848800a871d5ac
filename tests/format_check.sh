#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree is not formatted as
# the root .clang-format says.
#   format_check.sh SOURCE-DIR [CLANG-FORMAT]
set -uo pipefail
cd "$1" || exit 2
format="${2:-clang-format-14}"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
unformatted=0
for file in "${files[@]}"; do
  if ! "$format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "$file: not formatted (run: $format -i $file)"
    unformatted=$((unformatted + 1))
  fi
done
echo "${#files[@]} files checked, $unformatted not formatted"
[ "$unformatted" -eq 0 ]
