# Bladebolt: the two commands that matter are `make run` and `make test`.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

FUZZ_BUILD := build/fuzz

.PHONY: all deps configure build run test test-asan fuzz-build fuzz-smoke fuzz bench sounds web \
	web-serve test-web art clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) -DBB_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Plays the game: a window where there is a display, the headless autoplay demo where there is none.
run: build
	@bash scripts/play $(BUILD)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)
	@$(MAKE) --no-print-directory build-clang
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory fuzz-smoke
	@$(MAKE) --no-print-directory test-web

# The whole tree built with clang as well, warnings as errors, so that it stays portable.
.PHONY: build-clang
build-clang: deps
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)

# Every test again (engine, game, program and the scenario scripts) under the address and
# undefined-behaviour sanitizers; the pictures (label render) only in the release build.
test-asan: deps
	@cmake --preset asan -DBB_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The libFuzzer harnesses (content folder, script parser, preference store, model reader, remote
# settings document, replay reader), built with clang.
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DBB_FUZZ=ON -DBB_BUILD_TESTS=OFF -DBB_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_content fuzz_script fuzz_prefs fuzz_gltf \
		fuzz_settings fuzz_replay

# A minute of each harness, part of `make test`.
fuzz-smoke: fuzz-build
	@bash scripts/fuzz $(FUZZ_BUILD) 60

# Ten minutes of each harness.
fuzz: fuzz-build
	@bash scripts/fuzz $(FUZZ_BUILD) 600

bench: build
	@bash scripts/bench $(BUILD)

# Composes the music and renders it with FluidSynth, and synthesises the effects, into
# content/Resources/Sounds (Ogg Vorbis, committed: neither run nor test needs these tools).
sounds:
	@bash scripts/install-deps sounds
	@python3 tools/music/render.py
	@BUILD=$(BUILD) bash tools/gensounds/render-effects

# The game for the browser (WebAssembly and WebGL 2) in build/web/app, served on 127.0.0.1 by
# web-serve (PORT=N for a fixed port; a free one otherwise) and played in Chromium by test-web.
web: deps
	@JOBS=$(JOBS) BB_WERROR=OFF bash scripts/web/build

web-serve: web
	@python3 scripts/web/serve.py build/web/app $(PORT)

test-web: web
	@bash scripts/web/test

# Regenerates the art (models, card pictures, stage kits and their textures) from the Blender
# scripts in tools/art; installs Blender when missing. The outputs are committed, so neither
# `make run` nor `make test` needs it.
BLENDER := blender -b --factory-startup -t 4
MODELS := content/Resources/Models
art:
	@command -v blender >/dev/null 2>&1 || { SUDO=$$( [ "$$(id -u)" -ne 0 ] && echo sudo ); \
		$$SUDO apt-get update -qq && $$SUDO apt-get install -y -qq --no-install-recommends blender; }
	@$(BLENDER) -P tools/art/characters.py -- --out $(MODELS) >/dev/null
	@$(BLENDER) -P tools/art/props.py -- --out $(MODELS) >/dev/null
	@bash tools/art/cards.sh
	@/usr/bin/python3 -c 'import numpy' 2>/dev/null || { SUDO=$$( [ "$$(id -u)" -ne 0 ] && echo sudo ); \
		$$SUDO apt-get install -y -qq --no-install-recommends python3-numpy; }
	@/usr/bin/python3 tools/art/stage_textures.py >/dev/null
	@$(BLENDER) -P tools/art/stage_kit.py >/dev/null

clean:
	rm -rf build
