#!/usr/bin/env bash
# vestrel-batch finds its drawing module beside its executable, through a
# link to it and once installed, and nowhere else: not in the current
# folder, nor on PATH or LD_LIBRARY_PATH. A module missing, broken or
# foreign ends --png and --movie with one line naming its file and status 2
# before any run, every file as it was.
#   drawing_module_lookup.sh PATH/TO/vestrel-batch PATH/TO/ANOTHER/MODULE CMAKE BUILD_DIR
set -uo pipefail
source "$(dirname "$0")/checks.sh"
batch="$(realpath "$1")"
foreign="$(realpath "$2")"
cmake="$3"
build="$(realpath "$4")"
home="$(dirname "$batch")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

sweep=(--seed 1 --runs 2 --rounds 5 --quiet)
"$batch" "${sweep[@]}" --png expected >/dev/null || fail "pictures from the build tree"

# The runner copied into a folder of its own, beside what stands there for its module.
mkdir missing broken foreign
echo "not a module" >broken/vestrel-batch-drawing.so
cp "$foreign" foreign/vestrel-batch-drawing.so
# folder | flag | what it draws | the system's reason
cases=(
  "missing|--png|pictures|cannot open shared object file: No such file or directory"
  "broken|--movie|movies|file too short"
  "foreign|--png|pictures|undefined symbol: vestrel_drawing_outputs"
)
for case in "${cases[@]}"; do
  IFS='|' read -r folder flag what reason <<<"$case"
  cp "$batch" "$folder/"
  rm -rf work && mkdir work && echo old >work/s.csv
  # Run where the real module lies, which is on both search paths too.
  (cd "$home" && PATH="$home:$PATH" LD_LIBRARY_PATH="$home" "$scratch/$folder/vestrel-batch" "${sweep[@]}" \
    --summary "$scratch/work/s.csv" "$flag" "$scratch/work/out" >"$scratch/out.txt" 2>"$scratch/err.txt")
  status=$?
  line="vestrel-batch: $flag: cannot draw $what without the drawing code $scratch/$folder/vestrel-batch-drawing.so: $reason"
  check "a $folder module: status 2 and one line naming it" \
    '[ $status -eq 2 ] && [ "$(lines err.txt)" = 1 ] && [ "$(cat err.txt)" = "$line" ] && [ ! -s out.txt ]'
  check "a $folder module: every file as it was" '[ "$(ls -A work)" = s.csv ] && [ "$(cat work/s.csv)" = old ]'
done

# A link to the runner finds the module beside the runner itself.
mkdir linked && ln -s "$batch" linked/vestrel-batch
linked/vestrel-batch "${sweep[@]}" --png linked-pictures >/dev/null
check "a link to the runner draws the same pictures" '[ $? -eq 0 ] && diff -r expected linked-pictures'

# Installed: the module beside the installed runner (DESTDIR keeps every file here).
DESTDIR="$scratch/root" "$cmake" --install "$build" --prefix /vestrel >install.txt 2>&1 ||
  { cat install.txt; fail "cmake --install"; }
root/vestrel/bin/vestrel-batch "${sweep[@]}" --png installed-pictures >/dev/null
check "the installed runner draws the same pictures" '[ $? -eq 0 ] && diff -r expected installed-pictures'

finish_checks
