# Front door: `make run` and `make test` are the only set-up commands needed.
BUILD ?= build
JOBS ?= $(shell nproc)
HOME_DIR ?= $(CURDIR)/home

.PHONY: deps build run test bench manual clean format check-format test-sanitize test-sanitize-ci package package-check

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

# The address- and undefined-behaviour-sanitizer build: -O1 without debug
# information (the sanitizers find the same faults; it builds and runs in
# half the time of -O0 -g; reconfigure with -g to get line numbers).
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DCMAKE_C_FLAGS_DEBUG=-O1 -DKUCUN_SANITIZE=ON
# Qt stops a test function after five minutes; the slowest load tests need
# longer on this build.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QTEST_FUNCTION_TIMEOUT=900000

# Every test on the sanitizer build (slower; run before a submission).
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_FLAGS) $(CMAKE_ARGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZE_ENV) bash scripts/run-tests.sh $(SANITIZE_BUILD)

# The sanitizer run of CI: the tests of the data paths (posting, bill and
# stock storage, spreadsheet readers, money, schema) and the screen tests
# with grids. Only these tests and what they link are built.
SANITIZE_CI_TESTS = foundation_tst_money foundation_tst_datamodule foundation_tst_settings \
	documents_tst_posting documents_tst_billstore documents_tst_billlist \
	stock_tst_stockposting stock_tst_stockbills stock_tst_movetotals stock_tst_stockscreens stock_tst_stockviewscreens \
	masterdata_tst_sheetreader masterdata_tst_readerfuzz masterdata_tst_spreadsheetimport \
	masterdata_tst_grid masterdata_tst_pickers masterdata_tst_products masterdata_tst_importdialogs \
	reports_tst_reportscreens shell_tst_mainwindow shell_tst_operators accountsets_tst_walfiles
space := $(empty) $(empty)

test-sanitize-ci: deps
	cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_FLAGS) $(CMAKE_ARGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target $(SANITIZE_CI_TESTS)
	$(SANITIZE_ENV) bash scripts/run-tests.sh $(SANITIZE_BUILD) -R '^($(subst $(space),|,$(strip $(SANITIZE_CI_TESTS))))$$'

clean:
	rm -rf $(BUILD)
