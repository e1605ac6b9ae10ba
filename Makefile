# Two entry points: `make play` and `make test`. Both install missing packages first.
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

.PHONY: deps build test play bench format clean monkey fuzz

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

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

play: build
	@scripts/play.sh $(BUILD)/tarvello

bench: build
	$(BUILD)/bench/tarvello_bench
	bench/level_table.py $(BUILD)/tarvello

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
