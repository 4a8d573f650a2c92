# SPDX-License-Identifier: GPL-3.0-or-later
# make run   — install what building and running need, build, start the program
# make test  — the same with the test tools, then the whole suite (SANITIZE=1: with ASan and UBSan)
# make install [PREFIX=/usr/local] [DESTDIR=…] — build, then install the program, its menu
#              entry, icons and metainfo
# make package — build, then a Debian package in the build folder (tavrin_*.deb)
# make fuzz  — build the libFuzzer targets with clang and run each for FUZZ_SECONDS at once
# make bench — the benchmarks' tools and a build with them, then start-up, memory and pictures
# make format — lay out the C and C++ sources with .clang-format (format-check: only check)
# CLANG=1 builds with clang++ instead of g++ (in build-clang/); WERROR=1 makes every warning
# of our own code an error, as CI does.

BUILD ?= build
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local
DEPS = run
ifeq ($(CLANG),1)
BUILD := build-clang
CMAKE_FLAGS += -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
DEPS += clang
endif
ifeq ($(SANITIZE),1)
BUILD := $(BUILD)-sanitize
CMAKE_FLAGS += -DTAVRIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
ifeq ($(CLANG),1)
DEPS += fuzz
endif
else
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Release
endif
CMAKE_FLAGS += -DTAVRIN_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
# The test programs are built for make test only: the program alone needs none of their tools.
TESTS = OFF
CMAKE_FLAGS += -DTAVRIN_BUILD_TESTS=$(TESTS)

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test install package fuzz bench format format-check clean

all: build

# Each target installs only what it needs; its prerequisites see the same list.
test: DEPS += test
test: TESTS = ON
package: DEPS += package
deps:
	@scripts/install-deps $(DEPS)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/tavrin

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cmake --build $(BUILD) --target package

fuzz:
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DTAVRIN_FUZZ=ON -DTAVRIN_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTAVRIN_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench:
	@scripts/install-deps bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BENCH=ON -DTAVRIN_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@status=0; bench/startup.sh build-bench || status=1; \
	echo; echo "Picture loading (Google Benchmark)"; \
	build-bench/bench/picturebench || status=1; \
	exit $$status

format:
	@scripts/install-deps format
	scripts/format

format-check:
	@scripts/install-deps format
	scripts/format --check

clean:
	rm -rf build build-sanitize build-clang build-clang-sanitize build-bench $(FUZZ_BUILD)
