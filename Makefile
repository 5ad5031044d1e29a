# Entry points: `make run` plays the game, `make test` runs the whole test suite.
# Each installs the Debian packages it is missing (scripts/deps-*.txt), configures and builds on
# its own: `make run` only what the game needs, `make test` that and what the tests need.
# `make package` makes the .deb and .tar.gz in build-package/, `make install` installs the game
# under PREFIX (default /usr/local).
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_CONFIGURE = cmake --preset

.PHONY: run test check deps deps-test build build-package build-release build-asan build-tsan bench clean install package

deps:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh run test

build: deps
	@test -f build/build.ninja || $(CMAKE_CONFIGURE) default
	@cmake --build build -j $(JOBS)

run: build
	@./build/bin/morphrace

# A build configured before the test packages were there has no tests yet: configure it again.
test: deps-test
	@test -f build/build.ninja -a -d build/tests || $(CMAKE_CONFIGURE) default
	@cmake --build build -j $(JOBS)
	@ctest --preset default -j $(JOBS)

# The release build of the game alone (no tests, no benchmarks), the one the packages hold.
build-package:
	@bash scripts/install-deps.sh run package
	@test -f build-package/build.ninja || $(CMAKE_CONFIGURE) release -B build-package \
		-DBUILD_TESTING=OFF -DMORPHRACE_BUILD_BENCH=OFF
	@cmake --build build-package -j $(JOBS) --target morphrace

package: build-package
	@cd build-package && cpack

install: build-package
	@cmake --install build-package --prefix $(PREFIX)

# The release preset (-O3) is only built, not tested: its compiler warnings differ from the
# developer build's, and a README command that fails to build is a fault.
build-release: deps-test
	@test -f build-release/build.ninja || $(CMAKE_CONFIGURE) release
	@cmake --build build-release -j $(JOBS)

build-asan: deps-test
	@test -f build-asan/build.ninja || $(CMAKE_CONFIGURE) asan
	@cmake --build build-asan -j $(JOBS)

build-tsan: deps-test
	@test -f build-tsan/build.ninja || $(CMAKE_CONFIGURE) tsan
	@cmake --build build-tsan -j $(JOBS)

# The release build, and the test suite under AddressSanitizer+UBSan and under ThreadSanitizer.
# The developer build's suite is `make test`'s: CI runs both, and each suite runs once.
check: build-release build-asan build-tsan
	@ctest --preset asan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

bench: deps-test build
	@./build/bin/morphrace_bench --benchmark_min_time=0.2

clean:
	rm -rf build build-asan build-tsan build-release build-package
