# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test demo bench sanitize clean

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
# harbour-trade_01.png ... harbour-trade_24.png.
demo: build
	$(BUILD)/src/app/quarvex $(CURDIR)/examples/harbour-trade.txt /CREATEPNG /CREATEPDF /NOINISAVE /OUTPUT=$(abspath $(BUILD))/demo/

bench: build
	$(BUILD)/bench/quarvex_bench

# AddressSanitizer and UndefinedBehaviorSanitizer build with the whole suite.
sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DQUARVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

clean:
	rm -rf $(BUILD) build-asan
