#!/usr/bin/env bash
# Builds a release of Kvarnet, lays out its folder (the program and the
# sample tests beside it: it lists the tests in its own folder, and the test
# file checker kvarnet-check with its translations) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build-release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKVARNET_TESTS=OFF -DKVARNET_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --target kvarnet kvarnet-check -j"$(nproc)"

folder="$root/out/kvarnet"
mkdir -p "$folder"
cp "$build/kvarnet" "$build/kvarnet-check" "$folder/"
cp -r "$build/locale" "$folder/"
cp "$root"/samples/*.ini "$folder/"
echo "Starting $folder/kvarnet"
exec "$folder/kvarnet" "$@"
