# Front door: `make run` and `make test` are the only set-up commands needed.
BUILD ?= build
JOBS ?= $(shell nproc)
HOME_DIR ?= $(CURDIR)/home

.PHONY: deps build run test bench manual clean format check-format test-sanitize package package-check

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/cli/kucunctl init --home "$(HOME_DIR)"
	$(BUILD)/src/app/kucun --home "$(HOME_DIR)"

test: build
	bash scripts/run-tests.sh $(BUILD)

bench: build
	bash scripts/run-bench.sh $(BUILD)

# The Debian package of both programs (build/kucun_<version>_<arch>.deb).
package: build
	cd $(BUILD) && cpack -G DEB

# Builds the package, checks it with lintian, installs it, uses it as a user
# with a fresh home and removes it again.
package-check: build
	bash scripts/package-check.sh $(BUILD)

# Takes the manual's pictures of the real screens on the demonstration set.
manual: build
	$(BUILD)/src/app/manual/kucun-manualshots --out resources/help/images

# Applies the house style of .clang-format to every C++ file.
format: deps
	git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' | xargs clang-format --style=file -i

check-format: deps
	bash scripts/check-format.sh

# Every test on a build with the address and undefined-behaviour sanitizers
# (slower; run before a submission).
test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKUCUN_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 bash scripts/run-tests.sh build-sanitize

clean:
	rm -rf $(BUILD)
