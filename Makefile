# The two entry points of the README. Both install what they need first.
JOBS ?= $(shell nproc)

.PHONY: play test deps build-release build-dev bench package tidy

deps:
	bash scripts/install-deps.sh

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

play: build-release
	bash scripts/play.sh $(ARGS)

test: build-dev
	ctest --preset dev -j $(JOBS)

bench: build-release
	./build/release/bench/curbside_bench

# The Debian package of the release build, written to build/release/.
package: build-release
	cd build/release && cpack -G DEB

# clang-tidy over the engine and game code, with the checks in .clang-tidy.
tidy: build-dev
	bash scripts/tidy.sh build/dev $(JOBS)
