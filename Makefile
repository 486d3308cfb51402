# The front door: `make demo` shows the converter at work, `make test` runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

BUILD_PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libzip-dev libexpat1-dev
TEST_PACKAGES  := libpalm-perl gnumeric libreoffice-calc-nogui unzip
FUZZ_PACKAGES  := clang libclang-rt-14-dev
BENCH_PACKAGES := hyperfine time eatmydata
GUI_PACKAGES   :=

CONFIGURE = cmake -S . -G Ninja -Wno-dev

.PHONY: all build test demo gui fuzz bench clean packages test-packages

all: build

packages:
	@scripts/ensure-packages $(BUILD_PACKAGES)

test-packages: packages
	@scripts/ensure-packages $(TEST_PACKAGES)

build: packages
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: test-packages build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)/bin/csv2vinorel-cli $(BUILD)/demo

gui: build
	$(BUILD)/bin/csv2vinorel

fuzz: packages
	@scripts/ensure-packages $(FUZZ_PACKAGES)
	@$(CONFIGURE) -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCSV2VINOREL_FUZZ=ON -DCSV2VINOREL_GUI=OFF -DCSV2VINOREL_TESTS=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: packages
	@scripts/ensure-packages $(BENCH_PACKAGES)
	@$(CONFIGURE) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCSV2VINOREL_BENCH=ON \
	  -DCSV2VINOREL_TESTS=OFF > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@scripts/bench $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
