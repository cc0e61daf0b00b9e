# Front door of the build: installs what is missing, configures CMake, builds, runs.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WIN_BUILD  ?= build-win
JOBS       ?= $(shell nproc)
EXAMPLE    ?= examples/town.dxf
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps build demo demo-build test test-plain test-asan windows test-wine screenshots dist bench fuzz fixtures golden clean

deps:
	./scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Everything: the program, the tests and the benchmarks (turned on again in a folder the demo
# configured without them).
build: deps $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON -DUMBRA_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

# Only the command line, with only the packages it needs: a first run draws something in minutes.
# A folder configured already keeps its choices; a new one leaves the tests and benchmarks out.
demo-build:
	./scripts/install-deps --demo
	[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBUILD_TESTING=OFF -DUMBRA_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target umbrafell

# The main job on the example drawing: its time shadow diagram, then the regulation check of
# one zone with its report (a FAIL verdict ends the check with 3, which is its answer here, not
# an error) and a picture of the report's first page.
demo: demo-build
	$(BUILD)/umbrafell time $(EXAMPLE) --layer 建物 --step 0.5 -o $(BUILD)/town-time.dxf
	@echo "time shadow diagram written to $(BUILD)/town-time.dxf"
	$(BUILD)/umbrafell dxf-info $(BUILD)/town-time.dxf
	$(BUILD)/umbrafell check $(EXAMPLE) --layer 建物 --site 敷地 --zone 第一種中高層住居専用地域 --option 2 \
	  -o $(BUILD)/town-study.dxf --pdf $(BUILD)/town-study.pdf --quiet; s=$$?; [ $$s -eq 0 ] || [ $$s -eq 3 ]
	pdftoppm -png -r 80 -f 1 -l 1 -singlefile $(BUILD)/town-study.pdf $(BUILD)/town-study
	@echo "regulation check: study $(BUILD)/town-study.dxf, report $(BUILD)/town-study.pdf," \
	      "its first page $(BUILD)/town-study.png"

test: test-plain test-asan test-wine

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DUMBRA_SANITIZE=ON -DUMBRA_BENCH=OFF

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The Windows programs, cross-built with MinGW-w64 into $(WIN_BUILD)/, and their tests run
# under Wine on a virtual screen.
$(WIN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	      -DUMBRA_LINUX_CLI=$(abspath $(BUILD))/umbrafell

windows: deps $(WIN_BUILD)/CMakeCache.txt
	cmake --build $(WIN_BUILD) -j $(JOBS)

# The Windows command line's output is compared with the Linux build's.
test-wine: build windows
	./scripts/wine-tests $(WIN_BUILD)

# The release archive: dist/umbrafell-win64.zip.
dist: windows
	./scripts/dist $(WIN_BUILD)

# Every page of the window, as PNG files in docs/screenshots/.
screenshots: windows
	./scripts/screenshots $(WIN_BUILD)

bench: build
	$(BUILD)/bench/umbrafell-bench

# Fuzz targets built with clang in their own folder, each run for FUZZ_SECONDS in turn
# (make fuzz FUZZ_SECONDS=300); not part of the tests.
fuzz:
	./scripts/install-deps --fuzz
	./scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_BUILD)

# Rewrites the committed DXF fixtures from their script (needs python3-ezdxf).
fixtures: deps
	/usr/bin/python3 tests/fixtures/make_fixtures.py tests/fixtures

# Rewrites the golden files after a reviewed change of the writer's output, and the reference
# PNGs of tests/golden/pictures/ after a reviewed change of the pictures (look at them first).
# Every test that compares with a golden file rewrites it, whatever the test is called.
golden: build
	UMBRA_UPDATE_GOLDEN=1 $(BUILD)/tests/umbrafell_tests

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD) dist
