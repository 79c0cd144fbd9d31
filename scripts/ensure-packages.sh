#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are present.
# As root it installs what is missing with apt-get; otherwise it prints the
# apt-get line to run and fails. Doxygen (the engine's reference, target docs) is
# wanted but not needed: where it cannot be installed the reference is skipped.
set -euo pipefail

needed=(cmake g++ make pkg-config libgtest-dev libgmock-dev libsdl2-dev libpng-dev zlib1g-dev "$@")
wanted=(doxygen)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for pkg in "${needed[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
missing_wanted=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing_wanted+=("$pkg")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_wanted[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  if [ ${#missing_wanted[@]} -gt 0 ]; then
    echo "Installing: ${missing_wanted[*]}"
    apt-get install -y -qq --no-install-recommends "${missing_wanted[@]}" ||
      echo "Could not install ${missing_wanted[*]}: the engine's reference (docs) will be skipped."
  fi
else
  if [ ${#missing_wanted[@]} -gt 0 ]; then
    echo "Not installed: ${missing_wanted[*]} (the engine's reference is skipped; to build it:"
    echo "  sudo apt-get install -y ${missing_wanted[*]})"
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing Debian packages. Run this, then try again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi
