# Topaz Wren Vesper: `make run` starts the standalone, `make test` runs every test.
BUILD_DIR ?= build/release
SANITIZE_DIR ?= build/sanitize
TSAN_DIR ?= build/tsan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

STANDALONE = $(BUILD_DIR)/TopazWrenVesper_artefacts/Release/Standalone/Topaz Wren Vesper
VST3_BUNDLE = $(BUILD_DIR)/TopazWrenVesper_artefacts/Release/VST3/Topaz Wren Vesper.vst3

export CCACHE_BASEDIR := $(CURDIR)

# Every test run gets a virtual X display of its own, even on a desktop: the editor tests
# move the pointer and take keyboard focus, and must not meet the user's windows.
# -noreset: by default the server resets whenever its last client leaves, and drops any
# test process connecting at that moment (a failed open, or SIGPIPE on the closed socket).
WITH_DISPLAY = xvfb-run -a -s "-screen 0 1920x1080x24 -noreset"
CHECK_DISPLAY = @command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: run make deps"; exit 1; }

.PHONY: deps configure build run test bench install sanitize tsan clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	"$(STANDALONE)"

test: build
	$(CHECK_DISPLAY)
	cd $(BUILD_DIR) && $(WITH_DISPLAY) ctest --output-on-failure --parallel $(JOBS) --timeout 600

bench: build
	"$(BUILD_DIR)/topaz_bench" --benchmark_counters_tabular=true

install: build
	mkdir -p "$(HOME)/.vst3"
	rm -rf "$(HOME)/.vst3/Topaz Wren Vesper.vst3"
	cp -r "$(VST3_BUNDLE)" "$(HOME)/.vst3/"

# Sanitizer runs: any finding stops the test process with an error, so the run fails.
# Debug builds: with sanitizers, JUCE compiles two to three times faster unoptimised, and
# the tests still run in seconds. Debug objects name their build folder, so ccache would
# not share them between clones; CCACHE_NOHASHDIR lets it. The suppressions in
# tests/robustness/sanitizers/ cover only findings inside JUCE or system libraries, each
# one documented there.
SANITIZER_SUPPRESSIONS = $(CURDIR)/tests/robustness/sanitizers
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
	UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1:suppressions=$(SANITIZER_SUPPRESSIONS)/ubsan.supp \
	LSAN_OPTIONS=suppressions=$(SANITIZER_SUPPRESSIONS)/lsan.supp:print_suppressions=0
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:abort_on_error=1:second_deadlock_stack=1:suppressions=$(SANITIZER_SUPPRESSIONS)/tsan.supp

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer (no plug-in formats).
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOPAZ_SANITIZE=ON \
		-DTOPAZ_BUILD_PLUGIN=OFF -DTOPAZ_BUILD_BENCH=OFF
	@CCACHE_NOHASHDIR=1 cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	$(CHECK_DISPLAY)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) $(WITH_DISPLAY) ctest --output-on-failure --parallel $(JOBS) --timeout 900

# The threading tests (suites named *Threading) under ThreadSanitizer.
tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOPAZ_TSAN=ON \
		-DTOPAZ_BUILD_PLUGIN=OFF -DTOPAZ_BUILD_BENCH=OFF
	@CCACHE_NOHASHDIR=1 cmake --build $(TSAN_DIR) --parallel $(JOBS)
	$(CHECK_DISPLAY)
	cd $(TSAN_DIR) && $(TSAN_ENV) $(WITH_DISPLAY) ctest --output-on-failure --parallel $(JOBS) --timeout 900 \
		--tests-regex 'Threading\.'

clean:
	rm -rf build
