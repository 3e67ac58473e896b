#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$log"; then
  grep -m 20 'warning\|error' "$log" >&2 || true
  echo "format: files differ from .clang-format (run: clang-format -i FILE)" >&2
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
