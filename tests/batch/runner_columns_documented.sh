#!/usr/bin/env bash
# The runner's --help, its page and its CSV files name the same columns in
# the same order: the page shows --help's list of columns as it stands, and
# the headers of a sweep that sets every later setting and has more than four
# opinions, with --observables, --measure-from, --populations,
# --clusters-by-opinion and --cluster-sizes, are that
# list.
#   runner_columns_documented.sh PATH/TO/vestrel-batch PATH/TO/runner.md
set -euo pipefail
batch="$1" page="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# --help's section, from its title to the first blank line.
"$batch" --help | awk '/^CSV files/ { on = 1 } on && /^$/ { exit } on' >"$scratch/help.txt"
# The page's copy: its fenced block that starts with the same title, unindented.
awk '/^  CSV files/ { on = 1 } on && /^  ```$/ { exit } on { sub(/^  /, ""); print }' "$page" >"$scratch/page.txt"
if ! diff -u "$scratch/help.txt" "$scratch/page.txt"; then
  echo "$page: the list of columns differs from vestrel-batch --help's (above)"
  exit 1
fi

# The names a table's lines list, in order: from its label to the next label
# or the closing note, without the lines that say what follows.
names() {
  sed -n "/^  $1 /,/^  \($2\)/p" "$scratch/help.txt" | sed '$d' | grep -v 'then,' |
    sed -E "s/^  $1 //; s/ //g; s/,\$//" | paste -sd,
}

cd "$scratch"
# A distinct start of 5 x 1 agents is the sweep's point of 5 opinions.
"$batch" --quiet --seed 1 --size 5x1 --edge --rings 2,all --rounds 1 --noise 0,0.1 --temperature 0,1 --law power,one-plus --metric manhattan,euclidean --strengths equal,uniform --field 1:0,1:0.5 --start shares,distinct --ratchet off,on --summary s.csv --csv r.csv \
  --observables --measure-from 1 --populations p.csv --clusters-by-opinion --cluster-sizes c.csv >/dev/null
status=0
for table in "--summary s.csv --csv" "--csv r.csv --populations" "--populations p.csv --cluster-sizes" \
  "--cluster-sizes c.csv Round"; do
  read -r label file next <<<"$table"
  if [ "$(names "$label" "$next")" != "$(head -n 1 "$file")" ]; then
    echo "$label: --help lists $(names "$label" "$next")"
    echo "$label: the file's header is $(head -n 1 "$file")"
    status=1
  fi
done
[ $status -eq 0 ] && echo "--help, $page and the headers list the same columns"
exit $status
