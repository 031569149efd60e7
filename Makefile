# Bladebolt: the two commands that matter are `make run` and `make test`.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps configure build run test test-asan bench clean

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
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	@$(MAKE) --no-print-directory test-asan

# Engine tests again under the address and undefined-behaviour sanitizers.
test-asan: deps
	@cmake --preset asan -DBB_WERROR=$(WERROR) >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 600 -LE render

bench: build
	@bash scripts/bench $(BUILD)

clean:
	rm -rf build
