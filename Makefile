# The two ways in: `make play` builds and starts the game, `make test` builds
# and runs every test. Everything else is CMake.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build deps

build:
	cmake -S . -B $(BUILD) -DZK_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/zervokant

deps:
	./scripts/install-deps

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
