#!/bin/sh
# The stage-2 fight frame side by side, in one run, alternating the order each round:
#   ours now (the stage kit: lightmapped arena model, skinned characters),
#   ours before (BASE: a build of an earlier commit with its own content, e.g. 2356f7a), and
#   Godot 3 drawing the same look (bench/peers/godot-render, layout "kit", GLES2).
# Each line is one run's median frame (ms): ours from the game's --profile (autoplay fight,
# --uncapped --fixed-step), Godot's from run.sh.
# Usage: bench/peers/stage-look-ab.sh NEW_BINARY BASE_BINARY [ROUNDS] [SIZES]
#   e.g. bench/peers/stage-look-ab.sh build/release/app/bladebolt build/ab-base/app/bladebolt 3
set -eu
here=$(cd "$(dirname "$0")" && pwd)
new=$1
base=$2
rounds=${3:-3}
sizes=${4:-"1280x720 2400x1080"}
seconds=${SECONDS_PER_RUN:-20}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

xvfb=
if [ -z "${DISPLAY:-}" ]; then
	n=87
	while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
	Xvfb :$n -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
	xvfb=$!
	export DISPLAY=:$n
	sleep 1
fi
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$out"' EXIT

ours() {  # binary size label
	"$1" --stage stage2 --hero melee --autoplay --seed 5 --window "$2" --uncapped --fixed-step \
		--seconds "$seconds" --data-dir "$out/data-$3" --profile "$out/$3.csv" >"$out/$3.log" 2>&1 || true
	med=$(grep -o 'median [0-9.]*' "$out/$3.log" | head -1 | cut -d' ' -f2)
	echo "$3 size=$2 frame_ms_median=${med:-?}"
}

for r in $(seq 1 "$rounds"); do
	for size in $sizes; do
		if [ $((r % 2)) -eq 1 ]; then
			ours "$new" "$size" new
			ours "$base" "$size" base
		else
			ours "$base" "$size" base
			ours "$new" "$size" new
		fi
		"$here/godot-render/run.sh" "$size" kit GLES2 | sed 's/^/godot /'
	done
done
