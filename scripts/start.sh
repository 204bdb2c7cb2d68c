#!/usr/bin/env bash
# Builds TAXDESK, makes a default data directory when there is none, and starts the program.
# The data directory is $TXDATA when set, otherwise $XDG_DATA_HOME/taxdesk (~/.local/share/taxdesk).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAXDESK_TESTS=OFF -DTAXDESK_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
data="${TXDATA:-${XDG_DATA_HOME:-$HOME/.local/share}/taxdesk}"
data="${data%%;*}"
if [ ! -e "$data/T91SC.DAT" ]; then
  mkdir -p "$data"
  chmod 700 "$data"
  ./build/tools/txutil/txutil init "$data"
fi
export TXDATA="${TXDATA:-$data}"
export TXPATH="${TXPATH:-$data}"
# The graphic form printer that "PRDOT" hands Form 1040 to is built beside, in its own folder.
export PATH="$PWD/build/graform:$PATH"
exec ./build/shell/taxdesk "$@"
