#!/usr/bin/env bash
# The include-order check: passes a tree whose includes point down, fails one with a file that
# includes a later folder and names it; a test file may include any folder.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/abajo" "$tree/arriba/tests" "$tree/arriba/interno"
printf 'abajo\narriba\n' >"$tree/orden.txt"
printf '#pragma once\n' >"$tree/abajo/Base.h"
printf '#include "abajo/Base.h"\n' >"$tree/arriba/interno/Uso.cpp"
printf '#include "arriba/interno/Uso.h"\n' >"$tree/arriba/tests/UsoTest.cpp"

cmake -DROOT="$tree" -DORDER="$tree/orden.txt" -P "$check" || { echo "FAILED: a sound tree refused"; exit 1; }

printf '#include <QString>\n#include "arriba/interno/Uso.h"\n' >"$tree/abajo/Mal.cpp"
if out=$(cmake -DROOT="$tree" -DORDER="$tree/orden.txt" -P "$check" 2>&1); then
  echo "FAILED: an include of a later folder passed"
  exit 1
fi
grep -q 'abajo/Mal.cpp (abajo) includes arriba/interno/Uso.h (arriba, later)' <<<"$out" ||
  { echo "FAILED: the wrong include not named: $out"; exit 1; }
echo "capas: ok"
