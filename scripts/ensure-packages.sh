#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are present.
# As root it installs what is missing with apt-get; otherwise it prints the
# apt-get line to run and fails.
set -euo pipefail

needed=(cmake g++ make pkg-config libgtest-dev libgmock-dev libsdl2-dev libpng-dev zlib1g-dev "$@")
missing=()
for pkg in "${needed[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Run this, then try again:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
