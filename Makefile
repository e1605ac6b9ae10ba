# Two entry points: `make play` and `make test`. Both install missing packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

MONKEY_SECONDS ?= 300
MONKEY_SEED ?= 1
MONKEY_GAME_SECONDS ?= 60

.PHONY: deps build test play bench format clean monkey

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Seeded random-input runs, one after the other, for MONKEY_SECONDS of wall time.
monkey: build
	scripts/monkey.sh $(BUILD)/tarvello --for $(MONKEY_SECONDS) --seed $(MONKEY_SEED) --game-seconds $(MONKEY_GAME_SECONDS)

play: build
	@scripts/play.sh $(BUILD)/tarvello

bench: build
	$(BUILD)/bench/tarvello_bench

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
