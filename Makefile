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

.PHONY: build configure play test deps deb check-deb web web-build test-web measure-web

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake --preset $(PRESET) -B $(BUILD) $(CMAKE_FLAGS)

play: configure
	cmake --build $(BUILD) -j $(JOBS) --target zervokant kestrima
	./$(BUILD)/zervokant

deps:
	@./scripts/install-deps

# One line of progress, then each failure in full and a one-line summary;
# every log is kept in $(BUILD)/test-logs.
test: deps
	@./scripts/run-tests $(PRESET) $(BUILD) $(JOBS) $(CMAKE_FLAGS)

# The Debian package: $(BUILD)/zervokant_<version>_<arch>.deb, and its checks
# (lintian, desktop-file-validate, appstreamcli, the files it holds).
deb: build
	@./scripts/install-deps --deb
	cd $(BUILD) && cpack -G DEB

check-deb: deb
	@./scripts/install-deps --deb-check
	./scripts/check-deb $(BUILD)

# The web edition: `make web` builds build-web/site and serves it at
# http://127.0.0.1:8080/ (PORT=N for another port) until Ctrl+C; `make
# test-web` runs the browser tests. Its settings are the "web" preset.
WEB_BUILD ?= build-web
PORT ?= 8080
# Debian's emscripten finds its JavaScript packages (acorn) there at -O2.
WEB_ENV = NODE_PATH=/usr/share/nodejs

web-build:
	./scripts/install-web-deps
	$(WEB_ENV) emcmake cmake --preset web -B $(WEB_BUILD)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web: web-build
	node web/serve.mjs $(WEB_BUILD)/site $(PORT)

# The page's pure rules first (seconds, no browser), then the browser suite.
test-web: web-build
	./scripts/install-web-deps --test
	node --test tests/web/unit/
	node --test --test-concurrency=1 tests/web/*.test.mjs

# The web edition's figures (README): sizes, start, idle CPU, slide frames.
measure-web: web-build
	./scripts/install-web-deps --test
	node tests/web/measure.mjs
