#!/usr/bin/env bash
# Runs the parser fuzz target for SECONDS (default 60). New inputs collect in
# fuzz/out/corpus, crashing ones in fuzz/out/crashes/; copy a crash into
# fuzz/regressions/ and add a test for it once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
fuzz/build.sh
mkdir -p fuzz/out/corpus fuzz/out/crashes
exec build-fuzz/xml_fuzz -max_total_time="$seconds" -print_final_stats=1 \
  -dict=fuzz/xml.dict -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix=fuzz/out/crashes/ fuzz/out/corpus fuzz/corpus
