# The two ways in: `make play` builds and starts the game, `make test` builds
# and runs every test. Everything else is CMake.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps web web-build test-web measure-web

build:
	cmake -S . -B $(BUILD) -DZK_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/zervokant

deps:
	./scripts/install-deps

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The web edition: `make web` builds build-web/site and serves it at
# http://127.0.0.1:8080/ until Ctrl+C; `make test-web` runs the browser tests.
WEB_BUILD ?= build-web
# Debian's emscripten finds its JavaScript packages (acorn) there at -O2.
WEB_ENV = NODE_PATH=/usr/share/nodejs

web-build:
	./scripts/install-web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DZK_WEB=ON -DZK_WERROR=ON -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web: web-build
	node web/serve.mjs $(WEB_BUILD)/site 8080

test-web: web-build
	./scripts/install-web-deps --test
	node --test --test-concurrency=1 tests/web/

# The web edition's figures (README): sizes, start, idle CPU, slide frames.
measure-web: web-build
	./scripts/install-web-deps --test
	node tests/web/measure.mjs
