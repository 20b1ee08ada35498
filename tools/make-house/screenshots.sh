#!/usr/bin/env bash
# Takes the house's room screenshots (docs/screenshots/house-NAME.png) under the torch at 960 x 540, one per view of
# make-house.py, in a virtual display. The probe is a local server on 127.0.0.1, so no popup covers the picture.
#   tools/make-house/screenshots.sh [VIEW...]      (after building build/ovelka)
set -euo pipefail
cd "$(dirname "$0")/../.."
views=("$@")
[ ${#views[@]} -gt 0 ] || views=(porch hallway living-room study library kitchen gallery bedroom north-corridor ritual-room)
tmp=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$tmp" >/dev/null 2>&1 &
server=$!
trap 'kill $server; rm -rf "$tmp"' EXIT
for view in "${views[@]}"; do
  tools/make-house/make-house.py --view "$view" "$tmp/$view.json"
  xvfb-run -a -s "-screen 0 1280x720x24" build/ovelka --scene "$tmp/$view.json" --frames 40 --window 960x540 \
    --screenshot "docs/screenshots/house-$view.png" --probe-url "http://127.0.0.1:$port/" --settings-dir "$tmp/settings"
done
