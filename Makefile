# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test demo bench bench-deck sanitize fuzz fuzz-build clean

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The example deck built into page and card images: $(BUILD)/demo/harbour-trade.pdf and
# harbour-trade_01.png ... harbour-trade_24.png. Only the program is built; make test builds the
# rest in the same folder.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target quarvex
	$(BUILD)/src/app/quarvex $(CURDIR)/examples/harbour-trade.txt /CREATEPNG /CREATEPDF /NOINISAVE /OUTPUT=$(abspath $(BUILD))/demo/

bench: build
	$(BUILD)/bench/quarvex_bench

# The 1,000-card deck to PNG and PDF by the Release program, timed, against plain libpng;
# its Release build lives in $(BENCH_BUILD), configured when missing.
BENCH_BUILD ?= build-rel
bench-deck: deps
	JOBS=$(JOBS) bash bench/deck_benchmark.sh $(BENCH_BUILD)

# AddressSanitizer and UndefinedBehaviorSanitizer build with the whole suite.
sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DQUARVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# Every fuzz target built with clang and libFuzzer in $(FUZZ_BUILD) and run for FUZZ_SECONDS
# each (2 GB memory limit, 5 s per input), four at once; new inputs and faults stay in
# $(FUZZ_BUILD)/fuzz-results/. FUZZ_TARGETS picks targets (names of fuzz/corpus/ folders).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz: deps
	JOBS=$(JOBS) bash fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The same programs built and not run (unoptimised, in a folder of their own), so that CI keeps the
# clang configuration building.
FUZZ_CHECK_BUILD ?= build-fuzz-check
fuzz-build: deps
	JOBS=$(JOBS) FUZZ_BUILD_ONLY=1 bash fuzz/run_fuzzers.sh $(FUZZ_CHECK_BUILD)

clean:
	rm -rf $(BUILD) build-asan $(FUZZ_BUILD) $(FUZZ_CHECK_BUILD)
