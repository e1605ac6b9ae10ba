# Two entry points: `make play` and `make test`. Both install missing packages first:
# `make play` only what building and playing need, `make test` the rest too.
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
CTEST_ARGS ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
MONKEY_SECONDS ?= 300
MONKEY_SEED ?= 1
MONKEY_GAME_SECONDS ?= 60

# make install [PREFIX=/usr/local] [DESTDIR=staging]; make deb writes DEB_BUILD/.
PREFIX ?= /usr/local
DESTDIR ?=
DEB_BUILD ?= build-deb

.PHONY: deps build build-game test play install deb bench format clean monkey fuzz

deps:
	@scripts/install-deps.sh test

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=ON -DTARVELLO_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The game alone: no tests, no benchmarks.
build-game:
	@scripts/install-deps.sh play
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF -DTARVELLO_BENCH=OFF $(CMAKE_FLAGS) >/dev/null

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Seeded random-input runs, one after the other, for MONKEY_SECONDS of wall time.
monkey: build
	scripts/monkey.sh $(BUILD)/tarvello --for $(MONKEY_SECONDS) --seed $(MONKEY_SEED) --game-seconds $(MONKEY_GAME_SECONDS)

# The libFuzzer targets (clang), each run for FUZZ_SECONDS over its corpus.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELLO_FUZZ=ON -DTARVELLO_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tarvello_fuzzers
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

play: build-game
	@cmake --build $(BUILD) -j $(JOBS) --target tarvello
	@scripts/play.sh $(BUILD)/tarvello

# The program, its data, desktop entry, icons, metainfo and manual page.
install: build-game
	@cmake --build $(BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package, checked by lintian: DEB_BUILD/tarvello_VERSION_ARCH.deb.
deb:
	@scripts/install-deps.sh deb
	@scripts/make-deb.sh $(DEB_BUILD) $(JOBS)

bench: build
	$(BUILD)/bench/tarvello_bench

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
