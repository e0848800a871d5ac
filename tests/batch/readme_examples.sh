#!/usr/bin/env bash
# Runs the README's marked examples as written, so that they keep working:
# every ```sh block after a line "<!-- ci: run -->" runs in bash, in order,
# in one scratch directory, with the built vestrel-batch first on PATH; the
# block after "<!-- ci: save NAME -->" is saved there as the file NAME.
#   readme_examples.sh README.md DIRECTORY-OF-VESTREL-BATCH
set -euo pipefail
readme="$(realpath "$1")"
PATH="$(realpath "$2"):$PATH"
export PATH
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# Cuts the marked blocks into block-1, block-2, … and lists them, one
# "run FILE" or "save FILE NAME" a line, in README order.
awk '
  /^<!-- ci: (run|save [^ ]+) -->$/ { marked = $3 == "run" ? "run" : "save " $4; next }
  marked != "" && /^```sh$/ { n++; file = "block-" n; action = marked; marked = ""; next }
  file != "" && /^```$/ { split(action, a, " "); print a[1], file, a[2]; file = ""; next }
  file != "" { print > file; next }
  { marked = "" }
' "$readme" > blocks

[ -s blocks ] || { echo "no marked examples in $readme" >&2; exit 1; }
while read -r action file name; do
  if [ "$action" = save ]; then
    mv "$file" "$name"
  else
    echo "==> $(head -n 1 "$file")"
    bash -euo pipefail "$file"
  fi
done < blocks
