# The README's two commands. `make test` builds with the sanitizers (the benchmarks too, so
# they keep compiling) and runs every test; `make run` builds the optimised program and
# starts it on the built-in sample drawing.
SHELL := /bin/bash
ROOT  := $(abspath $(dir $(lastword $(MAKEFILE_LIST))))
JOBS  ?= $(shell nproc)
# Paths under the checkout are hashed relative to it, and the working folder is left
# out of the hash, so a fresh clone reuses the objects an earlier build compiled.
export CCACHE_BASEDIR := $(ROOT)
export CCACHE_DIR ?= $(HOME)/.cache/ccache
export CCACHE_NOHASHDIR := 1
export CCACHE_MAXSIZE ?= 20G

.PHONY: deps test run bench clean

deps:
	@bash scripts/install-deps.sh

build/test/build.ninja: | deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_BENCH=ON

test: deps build/test/build.ninja
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

build/release/build.ninja: | deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_BENCH=ON

run: deps build/release/build.ninja
	cmake --build build/release --target quorvane -j $(JOBS)
	./build/release/quorvane --sample

bench: deps build/release/build.ninja
	@bash scripts/install-deps.sh --bench
	cmake --build build/release --target quorvane_bench -j $(JOBS)
	./build/release/bench/quorvane_bench

clean:
	rm -rf build
