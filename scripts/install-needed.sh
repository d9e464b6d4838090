#!/usr/bin/env bash
# Installs the Debian packages named as arguments: with apt-get when run as root, otherwise
# it names them and fails, so a fresh machine learns what to install.
set -euo pipefail
(($#)) || exit 0
if [ "$(id -u)" = 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
else
  echo "Please install: $* (e.g. sudo apt-get install $*)" >&2
  exit 1
fi
