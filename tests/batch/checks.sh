# The checks of the runner's shell tests, sourced by each: check NAME TEST
# prints "ok: NAME" or "FAILED: NAME", and finish_checks prints the counts
# and fails when any check did.
failures=0 passes=0
pass() { passes=$((passes + 1)); echo "ok: $1"; }
fail() { failures=$((failures + 1)); echo "FAILED: $1"; }
check() { if eval "$2"; then pass "$1"; else fail "$1 ($2)"; fi; }
lines() { wc -l <"$1" | tr -d ' '; }
finish_checks() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
