# TRACEVUE: the two everyday commands are `make run` and `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
CMAKE_ARGS ?=
DEBIAN_PACKAGES := build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev \
                   libgtest-dev libbenchmark-dev console-data gzip
TEST_PACKAGES   := xvfb xdotool
FUZZ_PACKAGES   := clang libclang-rt-dev

.PHONY: all build run test test-sanitize bench fuzz install deps deps-test clean

all: build

deps:
	@sh tools/install-deps.sh $(DEBIAN_PACKAGES)

deps-test:
	@sh tools/install-deps.sh $(DEBIAN_PACKAGES) $(TEST_PACKAGES)

$(BUILD)/Makefile: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# The sample series are in examples/, which holds TRACEVUE.DSK and TRACEVUE.PAR too.
run: build
	cd examples && $(abspath $(BUILD))/tracevue

test: deps-test
	$(MAKE) $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
test-sanitize: deps-test
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRACEVUE_SANITIZE=ON -DTRACEVUE_WERROR=ON $(CMAKE_ARGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTRACEVUE_BENCH=ON -DTRACEVUE_TESTS=OFF $(CMAKE_ARGS)
	cmake --build build-bench -j $(JOBS)
	build-bench/tracevue_bench

fuzz:
	@sh tools/install-deps.sh $(DEBIAN_PACKAGES) $(FUZZ_PACKAGES)
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DTRACEVUE_FUZZ=ON -DTRACEVUE_TESTS=OFF \
	    -DTRACEVUE_SDL=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" $(CMAKE_ARGS)
	cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/fuzz_*; do [ -f "$$f" ] && [ -x "$$f" ] || continue; n=$$(basename $$f); \
	  c=build-fuzz/corpus/$$n; rm -rf $$c; mkdir -p $$c; cp fuzz/corpus/$$n/* $$c/ 2>/dev/null || true; \
	  $$f -max_total_time=$${FUZZ_SECONDS:-20} -print_final_stats=1 $$c > $$c.log 2>&1 || { tail -n 30 $$c.log; exit 1; }; \
	  printf '%s: %s executions per second\n' $$n "$$(sed -n 's/^stat::average_exec_per_sec: *//p' $$c.log)"; done

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-sanitize build-bench build-fuzz
