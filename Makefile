# The two entry points of the README. Both install what they need first.
JOBS ?= $(shell nproc)

.PHONY: play test web web-serve bench-web deps build-release build-dev bench soak-store soak-autoplay fuzz package tidy content-schema autoplay-long

# The dependencies: everything, or only what playing needs for `make play`. SKIP_DEPS=1 skips them.
DEPS ?= dev
play: DEPS = play
deps:
	bash scripts/install_deps.sh $(DEPS)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# Only the game itself: no tests, tools or benchmarks.
play: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target curbside
	bash scripts/play.sh $(ARGS)

test: build-dev web
	ctest --preset dev -j $(JOBS)

# The game's page in build/web/ (Emscripten; its libraries from Debian's source packages, cached).
web: deps
	JOBS=$(JOBS) bash scripts/web_build.sh

# Serves build/web on http://127.0.0.1:8080/ for a browser.
web-serve: web
	python3 scripts/web/serve.py build/web --port $(or $(PORT),8080)

# The page's budgets (download, start-up, level 60 frame rate) in headless Chromium; see docs/WEB.md.
bench-web: web
	python3 scripts/web/bench.py build/web

# Benchmarks and budgets: prints figure, median, floor, ratio, budget and pass/fail (see docs/PERFORMANCE.md).
bench: build-release
	python3 scripts/bench.py

# 1000 SIGKILLs of the store client at random moments and 200 of the headless game mid-level, each
# followed by a reopen and a check; the full-disk and read-only runs.
# The play soak kills the release build of the game, whose levels end within its random delays.
soak-store: build-dev
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target curbside
	CURBSIDE_SOAK_KILLS=1000 CURBSIDE_PLAY_SOAK_KILLS=200 CURBSIDE_PLAY_SOAK_GAME=$(CURDIR)/build/release/app/curbside \
	  ./build/dev/tests/curbside_tests --gtest_filter='StoreSoak.*:PlaySoak.*'

# The bot plays SOAK_LEVELS levels (default 1000, about 40 minutes; not in CI) in one process under
# ASan + LeakSanitizer + UBSan (soak preset); fails on a sanitizer report, a level not played or
# resident memory that grows.
SOAK_LEVELS ?= 1000
soak-autoplay: deps
	bash scripts/soak_autoplay.sh $(SOAK_LEVELS)

# Every libFuzzer target for FUZZ_SECONDS (default 60) with the fuzz preset (clang).
fuzz: deps
	bash scripts/fuzz.sh $(or $(FUZZ_SECONDS),60)

# The Debian package of the release build, written to build/release/.
package: build-release
	cd build/release && cpack -G DEB

# clang-tidy over the engine and game code, with the checks in .clang-tidy.
tidy: build-dev
	bash scripts/tidy.sh build/dev $(JOBS)

# The field tables of docs/content-schema.md, from the content loaders' own tables.
content-schema: build-dev
	build/dev/tools/curbside-content-schema docs/content-schema.md

# The bot on levels 1 to 60 (release build): the perfect player with three seeds, the person's model's
# first attempts with five; the summary goes to docs/AUTOPLAY.md.
AUTOPLAY_LEVELS ?= 1-60
AUTOPLAY_SEEDS ?= 1,2,3
AUTOPLAY_HUMAN_SEEDS ?= 1,2,3,4,5
autoplay-long: build-release
	CURBSIDE_AUTOPLAY_LONG=$(AUTOPLAY_LEVELS) CURBSIDE_AUTOPLAY_SEEDS=$(AUTOPLAY_SEEDS) \
	CURBSIDE_AUTOPLAY_HUMAN_SEEDS=$(AUTOPLAY_HUMAN_SEEDS) \
	CURBSIDE_AUTOPLAY_SUMMARY=$(CURDIR)/docs/AUTOPLAY.md \
	sh -c 'cd build/release && ./tests/curbside_tests --gtest_filter=AutoplayLong.*'
