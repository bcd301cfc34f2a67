# The two entry points of the README. Both install what they need first.
JOBS ?= $(shell nproc)

.PHONY: play test deps build-release build-dev bench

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
