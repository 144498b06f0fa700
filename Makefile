# Topaz Wren Vesper: `make run` starts the standalone, `make test` runs every test.
BUILD_DIR ?= build/release
SANITIZE_DIR ?= build/sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

STANDALONE = $(BUILD_DIR)/TopazWrenVesper_artefacts/Release/Standalone/Topaz Wren Vesper
VST3_BUNDLE = $(BUILD_DIR)/TopazWrenVesper_artefacts/Release/VST3/Topaz Wren Vesper.vst3

export CCACHE_BASEDIR := $(CURDIR)

# Tests touching the keyboard or tooltips need an X display.
ifeq ($(DISPLAY),)
WITH_DISPLAY = xvfb-run -a -s "-screen 0 1920x1080x24"
else
WITH_DISPLAY =
endif

.PHONY: deps configure build run test bench install sanitize clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	"$(STANDALONE)"

test: build
	cd $(BUILD_DIR) && $(WITH_DISPLAY) ctest --output-on-failure --parallel $(JOBS) --timeout 600

bench: build
	"$(BUILD_DIR)/topaz_bench" --benchmark_counters_tabular=true

install: build
	mkdir -p "$(HOME)/.vst3"
	rm -rf "$(HOME)/.vst3/Topaz Wren Vesper.vst3"
	cp -r "$(VST3_BUNDLE)" "$(HOME)/.vst3/"

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer (no plug-in formats).
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOPAZ_SANITIZE=ON \
		-DTOPAZ_BUILD_PLUGIN=OFF -DTOPAZ_BUILD_BENCH=OFF
	@cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	cd $(SANITIZE_DIR) && $(WITH_DISPLAY) ctest --output-on-failure --parallel $(JOBS) --timeout 900

clean:
	rm -rf build
