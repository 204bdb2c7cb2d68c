#!/usr/bin/env bash
# Remakes the printer's bitmap fonts, graform/data/fonts_data.cpp, from the DejaVu fonts with
# FreeType (tools/fontgen, built only for this). FreeType's rendering may differ between
# versions, so the result is committed; look at the pages (pagec --png) and run the page data
# tests before committing a remade file.
#   scripts/make_fonts.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build"
cmake --build "$build" --target fonts
git -C "$root" diff --stat -- graform/data/fonts_data.cpp
