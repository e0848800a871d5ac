#!/usr/bin/env bash
# The model's public interface holds: hosts (the window, the view, the
# runner, the Python module, the examples) include no header of
# model/internal/, and no public header of model/ includes one, so that a
# change to the model's insides recompiles none of them.
#   tests/model/public_interface.sh SOURCE_DIR
set -euo pipefail
cd "$1"
found=$(grep -rln --include='*.h' --include='*.cpp' '#include "model/internal/' window view batch python examples model/*.h || true)
if [ -n "$found" ]; then
  echo "these files reach into model/internal/:" >&2
  echo "$found" >&2
  exit 1
fi
echo "1 passed, 0 failed"
