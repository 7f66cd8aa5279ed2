# The two ways in: `make play` builds the two programs and starts the game,
# `make test` builds and runs every test. The build's settings are the presets
# of CMakePresets.json: PRESET picks one (default, asan), BUILD overrides its
# build directory (the preset's own by default, read from the presets) and
# CMAKE_FLAGS adds to it.
# The directories are read when a recipe first needs them, after the step
# that installs CMake on a fresh machine.
PRESET ?= default
preset_dir = $(or $(shell ./scripts/preset-dir $(1)),$(error no build directory for the preset "$(1)"))
BUILD ?= $(call preset_dir,$(PRESET))
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The build tool under make need not report each directory it enters.
MAKEFLAGS += --no-print-directory

.PHONY: build configure build-deps play test deps deb check-deb web web-build test-web measure-web

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: build-deps
	cmake --preset $(PRESET) -B $(BUILD) $(CMAKE_FLAGS)

build-deps:
	@./scripts/install-deps --build

play: configure
	cmake --build $(BUILD) -j $(JOBS) --target zervokant kestrima
	$(BUILD)/zervokant

deps:
	@./scripts/install-deps --test

# One line of progress, then each failure in full and a one-line summary;
# every log is kept in $(BUILD)/test-logs.
test: deps
	@./scripts/run-tests $(PRESET) $(BUILD) $(JOBS) $(CMAKE_FLAGS)

# The Debian package, built as Debian builds one (packaging/build-deb):
# build-deb/zervokant_<version>_<arch>.deb, the "deb" preset's directory; and
# its checks (the same bytes from two more builds, the stack protector,
# lintian, the manual pages, desktop-file-validate, appstreamcli, its files).
DEB_BUILD ?= $(call preset_dir,deb)

deb:
	@./scripts/install-deps --deb
	JOBS=$(JOBS) ./packaging/build-deb $(DEB_BUILD)

check-deb: deb
	@./scripts/install-deps --deb-check
	JOBS=$(JOBS) ./scripts/check-deb $(DEB_BUILD)

# The web edition: `make web` builds build-web/site and serves it at
# http://127.0.0.1:8080/ (PORT=N for another port) until Ctrl+C; `make
# test-web` runs the browser tests. Its settings are the "web" preset.
WEB_BUILD ?= $(call preset_dir,web)
PORT ?= 8080
# Debian's emscripten finds its JavaScript packages (acorn) there at -O2.
WEB_ENV = NODE_PATH=/usr/share/nodejs

web-build:
	./scripts/install-deps --web
	$(WEB_ENV) emcmake cmake --preset web -B $(WEB_BUILD)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web: web-build
	node web/serve.mjs $(WEB_BUILD)/site $(PORT)

# The page's pure rules first (seconds, no browser), then the browser suite.
test-web: web-build
	./scripts/install-web-deps --test
	node --test tests/web/unit/
	node --test --test-concurrency=1 tests/web/*.test.mjs

# The web edition's figures (docs/measurements.md): sizes, start, idle CPU, slide frames.
measure-web: web-build
	./scripts/install-web-deps --test
	node tests/web/measure.mjs
