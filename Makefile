# plankfall: the two commands of the README (make run, make test) and a few helpers.
JOBS ?= $(shell nproc)
BUILD := build
TESTBUILD := build-test
GEN := -G Ninja

.PHONY: deps build run test clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release -DPF_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/plankfall $(ARGS)

test: deps
	@cmake -S . -B $(TESTBUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPF_SANITIZE=ON -DPF_BENCH=OFF >/dev/null
	@cmake --build $(TESTBUILD) -j $(JOBS)
	@bash scripts/run-tests.sh $(TESTBUILD)

clean:
	rm -rf $(BUILD) $(TESTBUILD)
