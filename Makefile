# Entry points: `make run` plays the game, `make test` runs the whole test suite.
# Each installs missing Debian packages, configures and builds on its own.
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake --preset

.PHONY: run test check deps build build-release build-asan build-tsan bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@test -f build/build.ninja || $(CMAKE_CONFIGURE) default
	@cmake --build build -j $(JOBS)

run: build
	@./build/bin/morphrace

test: build
	@ctest --preset default -j $(JOBS)

# The release preset (-O3) is only built, not tested: its compiler warnings differ from the
# developer build's, and a README command that fails to build is a fault.
build-release: deps
	@test -f build-release/build.ninja || $(CMAKE_CONFIGURE) release
	@cmake --build build-release -j $(JOBS)

build-asan: deps
	@test -f build-asan/build.ninja || $(CMAKE_CONFIGURE) asan
	@cmake --build build-asan -j $(JOBS)

build-tsan: deps
	@test -f build-tsan/build.ninja || $(CMAKE_CONFIGURE) tsan
	@cmake --build build-tsan -j $(JOBS)

# The release build, and the test suite again under AddressSanitizer+UBSan and under ThreadSanitizer.
check: test build-release build-asan build-tsan
	@ctest --preset asan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

bench: build
	@./build/bin/morphrace_bench --benchmark_min_time=0.2

clean:
	rm -rf build build-asan build-tsan build-release
