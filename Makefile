# TRACEVUE: the two everyday commands are `make run` and `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
CMAKE_ARGS ?=
DEBIAN_PACKAGES := build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev \
                   libgtest-dev libbenchmark-dev console-data gzip
TEST_PACKAGES   := xvfb xdotool
FUZZ_PACKAGES   := clang libclang-rt-dev
# The page: Debian's emscripten (which brings python3 for serve-web) and chromium for its test.
WEB_PACKAGES    := emscripten chromium nodejs
WEB_BUILD       ?= build-web
WEB_PORT        ?= 8080
# Debian's emscripten runs its JavaScript tools with the node on PATH; a node that is not Debian's
# does not look in /usr/share/nodejs, where Debian keeps the modules they need (acorn).
WEB_ENV         := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: all build run test test-sanitize soak bench fuzz install deps deps-test clean web serve-web deps-web web-build web-if-tools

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
	@$(MAKE) --no-print-directory web-if-tools
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
test-sanitize: deps-test
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRACEVUE_SANITIZE=ON -DTRACEVUE_WERROR=ON $(CMAKE_ARGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The key monkey at length: SOAK_SEEDS seeds of SOAK_KEYS keys each from SOAK_FIRST_SEED (past the
# seeds `make test` runs), in JOBS shards at once; each shard prints its keys per second.
SOAK_SEEDS      ?= 1000
SOAK_KEYS       ?= 20000
SOAK_FIRST_SEED ?= 1001
soak: deps-test
	$(MAKE) $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target tracevue_tests
	@pids=""; for i in $$(seq 0 $$(($(JOBS) - 1))); do \
	  GTEST_TOTAL_SHARDS=$(JOBS) GTEST_SHARD_INDEX=$$i TRACEVUE_STRICT=1 TRACEVUE_MONKEY_SEEDS=$(SOAK_SEEDS) \
	  TRACEVUE_MONKEY_KEYS=$(SOAK_KEYS) TRACEVUE_MONKEY_FIRST_SEED=$(SOAK_FIRST_SEED) \
	  $(BUILD)/tracevue_tests --gtest_filter='Seeds/Monkey.*' > $(BUILD)/soak-$$i.log 2>&1 & pids="$$pids $$!"; done; \
	  fail=0; for p in $$pids; do wait $$p || fail=1; done; \
	  grep -h 'seeds,.*keys per second' $(BUILD)/soak-*.log; \
	  if [ $$fail -ne 0 ]; then grep -h -A6 'Failure' $(BUILD)/soak-*.log | head -n 80; exit 1; fi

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

# The program in a browser tab: build-web/index.html, index.js and index.wasm.
deps-web:
	@sh tools/install-deps.sh $(DEBIAN_PACKAGES) $(WEB_PACKAGES)
	@command -v npm >/dev/null 2>&1 || sh tools/install-deps.sh npm
	@[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund

web: deps-web
	@$(MAKE) --no-print-directory web-build

web-build:
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DTRACEVUE_WEB=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web:
	@[ -f $(WEB_BUILD)/index.html ] || $(MAKE) --no-print-directory web
	@echo "TRACEVUE in the browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# make test: the page and its browser test's tools where they are installed (CI installs them);
# without them the browser test skips.
web-if-tools:
	@if command -v emcmake >/dev/null 2>&1 && command -v node >/dev/null 2>&1; then \
	  { [ -d node_modules/puppeteer-core ] || ! command -v npm >/dev/null 2>&1 || npm ci --no-audit --no-fund; } && \
	  $(MAKE) --no-print-directory web-build; \
	else echo "make test: no emscripten or node, so the page is not built and its browser test skips"; fi

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-sanitize build-bench build-fuzz $(WEB_BUILD)
