# Front door: `make run` and `make test` are the only set-up commands needed.
BUILD ?= build
JOBS ?= $(shell nproc)
HOME_DIR ?= $(CURDIR)/home

.PHONY: deps build run test bench manual clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/cli/kucunctl init --home "$(HOME_DIR)"
	$(BUILD)/src/app/kucun --home "$(HOME_DIR)"

test: build
	bash scripts/run-tests.sh $(BUILD)

bench: build
	bash scripts/run-bench.sh $(BUILD)

# Takes the manual's pictures of the real screens on the demonstration set.
manual: build
	$(BUILD)/src/app/manual/kucun-manualshots --out resources/help/images

clean:
	rm -rf $(BUILD)
