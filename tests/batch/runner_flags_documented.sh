#!/usr/bin/env bash
# The runner's page and its --help list the same flags: every flag of
# --help appears in the page's table of flags, and every flag that table
# names first in a row is one the runner takes.
#   runner_flags_documented.sh PATH/TO/vestrel-batch PATH/TO/runner.md
set -euo pipefail
batch="$1" page="$2"
# --help's options: from "Options:" to the first blank line.
from_help=$("$batch" --help | awk '/^Options:$/ { on = 1; next } on && /^$/ { exit } on' |
  grep -oE -- '--[a-z][a-z-]*' | sort -u)
table=$(grep -E '^\| `--' "$page")
in_table=$(grep -oE -- '--[a-z][a-z-]*' <<<"$table" | sort -u)
first_in_rows=$(sed -E 's/^\| `(--[a-z][a-z-]*).*/\1/' <<<"$table" | sort -u)
status=0
for flag in $(comm -23 <(echo "$from_help") <(echo "$in_table")); do
  echo "$page: $flag is in --help but not in the table of flags"
  status=1
done
for flag in $(comm -13 <(echo "$from_help") <(echo "$first_in_rows")); do
  echo "$page: $flag heads a row of the table of flags but the runner does not take it"
  status=1
done
[ $status -eq 0 ] && echo "$(wc -l <<<"$from_help") flags, each in --help and in $page"
exit $status
