#!/usr/bin/env bash
# Runs the marked examples of the README and the docs as written, so that
# they keep working: every ```sh or ```python block after a line
# "<!-- ci: run -->" runs, in order, in one scratch directory, with the built
# vestrel-batch first on PATH; the block after "<!-- ci: save NAME -->" is
# saved there as the file NAME. Python blocks run under $VESTREL_PYTHON (the
# module on its PYTHONPATH), and are skipped, saying so, when it is not set.
#   readme_examples.sh DIRECTORY-OF-VESTREL-BATCH FILE.md...
set -euo pipefail
PATH="$(realpath "$1"):$PATH"
export PATH
shift
documents=()
for document in "$@"; do documents+=("$(realpath "$document")"); done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# Cuts the marked blocks into block-1.sh, block-2.py, … and lists them, one
# "run FILE" or "save FILE NAME" a line, in the documents' order.
awk '
  /^ *<!-- ci: (run|save [^ ]+) -->$/ { marked = $3 == "run" ? "run" : "save " $4; next }
  marked != "" && /^ *```(sh|python)$/ {
    indent = index($0, "`") - 1  # a block inside a list item loses its indentation
    n++; file = "block-" n (/sh$/ ? ".sh" : ".py"); action = marked; marked = ""; next
  }
  file != "" && /^ *```$/ { split(action, a, " "); print a[1], file, a[2]; file = ""; next }
  file != "" { print substr($0, indent + 1) > file; next }
  { marked = "" }
' "${documents[@]}" > blocks

[ -s blocks ] || { echo "no marked examples in $*" >&2; exit 1; }
while read -r action file name; do
  if [ "$action" = save ]; then
    mv "$file" "$name"
  elif [[ "$file" == *.py ]]; then
    if [ -z "${VESTREL_PYTHON:-}" ]; then
      echo "==> skipped (no Python module in this build): $(head -n 1 "$file")"
      continue
    fi
    echo "==> $(grep -m 1 -v '^import\|^from\|^$' "$file")"
    "$VESTREL_PYTHON" "$file"
  else
    echo "==> $(head -n 1 "$file")"
    bash -euo pipefail "$file"
  fi
done < blocks
