# TRACEVUE: the two everyday commands are `make run` and `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
CMAKE_ARGS ?=
export CMAKE_ARGS
# The Debian package lists, shared with .ci/run.
include tools/packages.mk
# npm comes with some nodes; Debian's node needs the package.
NPM_IF_MISSING   = $(if $(shell command -v npm 2>/dev/null),,$(NPM_PACKAGES))
WEB_BUILD       ?= build-web
WEB_PORT        ?= 8080
# Debian's emscripten runs its JavaScript tools with the node on PATH; a node that is not Debian's
# does not look in /usr/share/nodejs, where Debian keeps the modules they need (acorn).
WEB_ENV         := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: FORCE all build run test test-sanitize soak bench bench-batch fuzz install deps deps-test clean web serve-web deps-web web-build web-if-tools

all: build

deps:
	@sh tools/install-deps.sh $(BUILD_PACKAGES)

# Every test's tools; a tool that cannot be installed here only makes its tests skip.
deps-test:
	@sh tools/install-deps.sh $(BUILD_PACKAGES) --optional $(TEST_PACKAGES) $(WEB_PACKAGES) $(NPM_IF_MISSING)

# CMAKE_ARGS as the tree was last configured with: other ones configure it again, so an option
# given on a configured tree takes effect instead of staying as the cache holds it.
$(BUILD)/cmake-args: FORCE
	@mkdir -p $(BUILD); [ "$$(cat $@ 2>/dev/null)" = "$$CMAKE_ARGS" ] || printf '%s\n' "$$CMAKE_ARGS" > $@

$(BUILD)/Makefile: CMakeLists.txt $(BUILD)/cmake-args | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# The program on a copy of examples/ in the user's data directory ($XDG_DATA_HOME/tracevue, else
# ~/.local/share/tracevue), made on first use and kept from then on, so that the settings and the
# results written never land in the repository. ARGS go to the program: make run ARGS=--headless
run: build
	$(abspath $(BUILD))/tracevue --examples $(CURDIR)/examples $(ARGS)

# Every test, then a line for each test that skipped and why.
test: deps-test
	$(MAKE) $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)
	@$(MAKE) --no-print-directory web-if-tools
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --output-junit $(abspath $(BUILD))/ctest-junit.xml; \
	  status=$$?; sh $(CURDIR)/tools/skipped-tests.sh $(abspath $(BUILD))/ctest-junit.xml; exit $$status

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
test-sanitize: deps-test
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTRACEVUE_SANITIZE=ON -DTRACEVUE_WERROR=ON $(CMAKE_ARGS)
	cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ctest --output-on-failure -j $(JOBS) --output-junit $(CURDIR)/build-sanitize/ctest-junit.xml; \
	  status=$$?; sh $(CURDIR)/tools/skipped-tests.sh $(CURDIR)/build-sanitize/ctest-junit.xml; exit $$status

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
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACEVUE_BENCH=ON -DTRACEVUE_TESTS=OFF $(CMAKE_ARGS)
	cmake --build build-bench -j $(JOBS)
	build-bench/tracevue_bench --benchmark_out=build-bench/results.json --benchmark_out_format=json
	python3 tools/bench_ratios.py build-bench/results.json

# tracevue batch against the same work in one Python process (a few minutes; not part of make test).
bench-batch: build
	/usr/bin/python3 bench/batch_vs_python.py $(BUILD)/tracevue

fuzz:
	@sh tools/install-deps.sh $(BUILD_PACKAGES) $(FUZZ_PACKAGES)
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DTRACEVUE_FUZZ=ON -DTRACEVUE_TESTS=OFF \
	    -DTRACEVUE_SDL=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" $(CMAKE_ARGS)
	cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/fuzz_*; do [ -f "$$f" ] && [ -x "$$f" ] || continue; n=$$(basename $$f); \
	  c=build-fuzz/corpus/$$n; rm -rf $$c; mkdir -p $$c; cp fuzz/corpus/$$n/* $$c/ 2>/dev/null || true; \
	  $$f -max_total_time=$${FUZZ_SECONDS:-20} -print_final_stats=1 $$c > $$c.log 2>&1 || { tail -n 30 $$c.log; exit 1; }; \
	  printf '%s: %s executions per second\n' $$n "$$(sed -n 's/^stat::average_exec_per_sec: *//p' $$c.log)"; done

# The program in a browser tab: build-web/index.html, index.js and index.wasm.
deps-web:
	@sh tools/install-deps.sh $(BUILD_PACKAGES) $(WEB_PACKAGES) $(NPM_IF_MISSING)
	@$(MAKE) --no-print-directory node_modules

# The browser check's puppeteer-core, as package-lock.json pins it, again whenever the lock changes.
node_modules: package-lock.json
	npm ci --no-audit --no-fund
	@touch node_modules

web: deps-web
	@$(MAKE) --no-print-directory web-build

web-build:
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DTRACEVUE_WEB=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web:
	@[ -f $(WEB_BUILD)/index.html ] || $(MAKE) --no-print-directory web
	@echo "TRACEVUE in the browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# make test: the page and its browser check's modules where the tools are there (deps-test installs
# them); without them the browser check skips and says why.
web-if-tools:
	@if command -v emcmake >/dev/null 2>&1 && command -v node >/dev/null 2>&1; then \
	  { ! command -v npm >/dev/null 2>&1 || $(MAKE) --no-print-directory node_modules || \
	    echo "make test: npm ci failed, so the browser check skips"; } && \
	  $(MAKE) --no-print-directory web-build; \
	else echo "make test: no emscripten or node, so the page is not built and its browser check skips"; fi

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-sanitize build-bench build-fuzz $(WEB_BUILD)
