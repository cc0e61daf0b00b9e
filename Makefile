# Front door of the build: installs what is missing, configures CMake, builds, runs.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
EXAMPLE    ?= examples/town.dxf

.PHONY: deps build demo test test-plain test-asan bench fixtures golden clean

deps:
	./scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The main job on the example drawing: the building edges it holds.
demo: build
	$(BUILD)/umbrafell time $(EXAMPLE) --layer 建物 --step 0.5 -o $(BUILD)/town-time.dxf
	@echo "time shadow diagram written to $(BUILD)/town-time.dxf"
	$(BUILD)/umbrafell dxf-info $(BUILD)/town-time.dxf

test: test-plain test-asan

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DUMBRA_SANITIZE=ON -DUMBRA_BENCH=OFF

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/umbrafell-bench

# Rewrites the committed DXF fixtures from their script (needs python3-ezdxf).
fixtures: deps
	/usr/bin/python3 tests/fixtures/make_fixtures.py tests/fixtures

# Rewrites the golden files after a reviewed change of the writer's output. Every test that
# compares with a golden file rewrites it, whatever the test is called.
golden: build
	UMBRA_UPDATE_GOLDEN=1 $(BUILD)/tests/umbrafell_tests

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
