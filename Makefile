# plankfall: the two commands of the README (make run, make test) and a few helpers.
JOBS ?= $(shell nproc)
BUILD := build
TESTBUILD := build-test
BENCHBUILD := build-bench
GEN := -G Ninja
# ccache where present; paths below the parent folder hash alike, so sibling checkouts share hits.
LAUNCH := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR ?= $(abspath $(CURDIR)/..)
export CCACHE_NOHASHDIR ?= 1
GEN += $(LAUNCH)

.PHONY: deps build run test soak bench format clean web web-serve web-test

deps:
	@bash scripts/install-deps.sh

# The optimised game and tools, in build/bin/.
build: deps
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release -DPF_TESTS=OFF -DPF_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/plankfall $(ARGS)

# Sanitizer build of everything, then every test (ctest plus the scripted suites).
test: deps
	@cmake -S . -B $(TESTBUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPF_SANITIZE=ON -DPF_BENCH=OFF \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" >/dev/null
	@cmake --build $(TESTBUILD) -j $(JOBS)
	@bash scripts/run-tests.sh $(TESTBUILD)

# The long soak in the sanitizer build: the slice fuzz and random plays of every level.
# make soak N=100000 SEED=3 (N plays; the slice fuzz makes 200 cuts per play).
N ?= 3000
SEED ?= 1
soak: deps
	@cmake -S . -B $(TESTBUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPF_SANITIZE=ON -DPF_BENCH=OFF \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" >/dev/null
	@cmake --build $(TESTBUILD) -j $(JOBS)
	@PF_SOAK_JOBS=$(JOBS) bash scripts/soak.sh $(TESTBUILD) $(N) $(SEED)

# The speed budgets: Google Benchmark programs, optimised, in build-bench/bin/; one summary of them
# (figure, budget, ratio; each the fastest of three passes, the least disturbed by other load)
# printed and written to build/bench/summary.md. Three passes over everything, a minute apart,
# rather than three repetitions in a row: a machine's speed can stay low for longer than one
# benchmark's repetitions take.
bench: deps
	@cmake -S . -B $(BENCHBUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release -DPF_TESTS=OFF -DPF_BENCH=ON >/dev/null
	@cmake --build $(BENCHBUILD) -j $(JOBS)
	@mkdir -p $(BUILD)/bench && rm -f $(BUILD)/bench/bench_*.json
	@for pass in 1 2 3; do for b in $(BENCHBUILD)/bin/bench_*; do echo "== $$b (pass $$pass)"; \
	  $$b --benchmark_min_time=0.3 --benchmark_out=$(BUILD)/bench/$$(basename $$b).$$pass.json \
	  --benchmark_out_format=json || exit 1; done; done
	@python3 scripts/bench-summary.py $(BUILD)/bench

# Rewrites every C++ file in the project's style (make test fails on unformatted ones).
format:
	@bash scripts/cxx-files.sh | xargs clang-format -i

# The browser build (emscripten): libraries once into build/web-deps, the game into build/web/.
web:
	@JOBS=$(JOBS) bash scripts/web/build.sh

# Serves build/web for a browser; WEB_HOST=0.0.0.0 lets a phone on the same network in.
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8017
web-serve:
	@python3 scripts/web/serve.py --host $(WEB_HOST) --port $(WEB_PORT)

# Plays the browser build in headless Chromium (needs make web, and make build or make test).
web-test:
	@bash scripts/web/test.sh

clean:
	rm -rf $(BUILD) $(TESTBUILD) $(BENCHBUILD) build-fuzz
