# The two ways in: `make play` builds the two programs and starts the game,
# `make test` builds and runs every test. The build's settings are the presets
# of CMakePresets.json: PRESET picks one (default, asan), BUILD overrides its
# build directory (the preset's own by default) and CMAKE_FLAGS adds to it.
PRESET ?= default
BUILD ?= $(if $(filter default,$(PRESET)),build,build-$(PRESET))
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The build tool under make need not report each directory it enters.
MAKEFLAGS += --no-print-directory

.PHONY: build configure play test deps

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake --preset $(PRESET) -B $(BUILD) $(CMAKE_FLAGS)

play: configure
	cmake --build $(BUILD) -j $(JOBS) --target zervokant kestrima
	./$(BUILD)/zervokant

deps:
	./scripts/install-deps

test: deps build
	ctest --preset $(PRESET) --test-dir $(BUILD) -j $(JOBS)
