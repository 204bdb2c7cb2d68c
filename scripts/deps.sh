#!/usr/bin/env bash
# Installs, from Debian's archive, the packages the build and the tests need and that a fresh
# machine may lack. Packages already present are left alone, so this is quick when nothing is missing.
# cups-daemon and cups-client: the print spooler (cupsd) and lp, lpadmin and lpstat, for the
# default printer port and its test against a private spooler (tests/cups/run.sh).
set -euo pipefail
need=()
for p in build-essential cmake pkg-config libncurses-dev libsqlite3-dev sqlite3 tmux \
         libgtest-dev libbenchmark-dev libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev \
         nlohmann-json3-dev cups-daemon cups-client; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
