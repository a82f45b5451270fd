#!/usr/bin/env bash
# Renders the application icon's PNGs from heikousen.svg. Run it once after
# changing the SVG and commit the PNGs; the build only copies them.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "render: rsvg-convert is missing; install the Debian package librsvg2-bin" >&2
  exit 1
fi
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" -o "$here/heikousen-$size.png" "$here/heikousen.svg"
  echo "render: $here/heikousen-$size.png"
done
