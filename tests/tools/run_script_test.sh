#!/usr/bin/env bash
# run.sh starts the program in the folder it is called from (the phone book
# and the cfg files are the operator's, not the checkout's), and what the
# program writes there stays out of git.
set -euo pipefail
checkout=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of run.sh in a stand-in checkout whose setup does nothing and whose
# program says where it was started.
mkdir -p "$work/checkout/tools" "$work/checkout/build" "$work/operator"
cp "$checkout/run.sh" "$work/checkout/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/checkout/tools/setup.sh"
printf '#!/bin/sh\npwd\necho "$@"\n' >"$work/checkout/build/Velkor_Setup"
chmod +x "$work/checkout/run.sh" "$work/checkout/tools/setup.sh" "$work/checkout/build/Velkor_Setup"

expected="$(cd "$work/operator" && pwd -P)
-x a b"
# Called by its path, and through links on the PATH (a link to a link too).
mkdir -p "$work/bin" "$work/links"
ln -s "$work/checkout/run.sh" "$work/links/run.sh"
ln -s "$work/checkout/run.sh" "$work/bin/velkor"
ln -s ../links/run.sh "$work/bin/velkor2"
for call in ../checkout/run.sh velkor velkor2; do
  if ! out=$(cd "$work/operator" && PATH="$work/bin:$PATH" "$call" -x "a b" 2>&1) ||
    [ "$out" != "$expected" ]; then
    printf '%s started the program as\n%s\nexpected\n%s\n' "$call" "$out" "$expected" >&2
    exit 1
  fi
done

cd "$checkout"
status=0
for f in addressbook.xml addressbook.xml.bak addressbook.xml.bak1 settings.cfg SetupLog.txt; do
  if ! git check-ignore -q "$f"; then
    echo "git does not ignore $f" >&2
    status=1
  fi
done
for f in tests/data/config_original.cfg tests/data/new_fixture.cfg fuzz/corpus/new_seed.cfg \
  fuzz/regressions/new_case.cfg tests/data/addressbook.xml; do
  if git check-ignore -q --no-index "$f"; then
    echo "git ignores the fixture $f" >&2
    status=1
  fi
done
exit $status
