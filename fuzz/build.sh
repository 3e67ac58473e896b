#!/usr/bin/env bash
# Builds the parser fuzz target with clang and libFuzzer into build-fuzz/ and
# runs the seed corpus and the saved crash inputs once as a quick regression.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-fuzz
target="$out/xml_fuzz"
sources=(storage/XmlDocument.cpp link/FileIo.cpp fuzz/XmlDocumentFuzz.cpp)
mkdir -p "$out"
if [ ! -x "$target" ] ||
   [ -n "$(find "${sources[@]}" storage/XmlDocument.h link/FileIo.h fuzz/XmlDump.h fuzz/build.sh -newer "$target")" ]; then
  clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I. "${sources[@]}" -o "$target"
fi
shopt -s nullglob
inputs=(fuzz/corpus/* fuzz/regressions/*)
if ! "$target" "${inputs[@]}" >"$out/regression.log" 2>&1; then
  cat "$out/regression.log" >&2
  echo "fuzz: an input of the seed corpus or the regressions fails" >&2
  exit 1
fi
echo "fuzz: built $target, ${#inputs[@]} seed and regression inputs pass"
