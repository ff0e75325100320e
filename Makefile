# Entry points: `make run` and `make test` (see README). Everything builds once into build/.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DTELLARY_WERROR=ON
endif

.PHONY: all bootstrap configure build test run bench fuzz package translations clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@scripts/run-tests $(BUILD)

run: build
	@scripts/run-demo $(BUILD)

# The Debian packages of the built tree, into $(BUILD)/packages/.
package: build
	@cd $(BUILD) && cpack

# Brings translations/tellary_kk.ts up to date with the window's texts; new texts arrive as
# unfinished entries, which the build refuses until they are translated.
translations: configure
	@cmake --build $(BUILD) --target translations

bench: build
	@scripts/run-bench $(BUILD)

fuzz: bootstrap
	@scripts/run-fuzz

clean:
	rm -rf $(BUILD)
