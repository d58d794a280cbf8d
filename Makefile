# make test: install dependencies, configure, build and run every test.
#            CMAKE_FLAGS=-DVORNA_JUMBO=OFF compiles every source on its own (finds file-local
#            clashes); the sanitizer builds below are jumbo builds too and build only test programs.
# make run:  the same build, then the content build into $(BUILD)/Data, then the game on it
#            (ARGS are passed to the player, e.g. make run ARGS="-frames 120").
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test test-shuffled run tsan-configure test-tsan test-tsan-all asan-configure test-asan test-asan-all fuzz fuzz-long-configure fuzz-long bench game-bench screenshots time-trace check-single clean

all: build

deps:
	@bash Tools/install-deps.sh

# Clang builds the release tree: it compiles the test programs in half the time GCC takes (its
# -O0 against GCC's -Og, each the compiler's cheapest) and the engine a sixth faster, for the same
# code speed over the benchmarks. A tree configured with another compiler is configured afresh.
# The thread sanitizer's tree is Clang's too, at -O0: it compiles in 0.7 of GCC's -Og time and
# its runtime runs the tsan suites in half the time of GCC's.
CC_RELEASE ?= /usr/bin/clang
CXX_RELEASE ?= /usr/bin/clang++

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=$(CC_RELEASE) -DCMAKE_CXX_COMPILER=$(CXX_RELEASE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# TEST_ORDER=shuffled (make test-shuffled, what CI runs) runs every test program's cases in a
# random order and twice over, so that a test that leans on state another test (or its own
# earlier run) left behind fails; a failed program's output starts with the seed that replays its
# order (--gtest_random_seed=N). Player-run programs, whose cases start players of their own and
# keep no engine state, run their cases shuffled and once in either order.
TEST_ORDER ?= declared
TEST_ENV = $(if $(filter shuffled,$(TEST_ORDER)),GTEST_SHUFFLE=1 GTEST_REPEAT=2)

# One test program more than there are cores: the programs that start players, servers or
# threads wait on them part of the time (on two cores, -j 3 ran the suite in 539 s where -j 2
# took 627, with both cores busy throughout).
TEST_JOBS ?= $(shell expr $(JOBS) + 1)

# The test programs and what they run (the player, the content builder): not the benchmark
# programs, which relink after every change to the engine for nothing a test reads.
test: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tests-all
	@cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure --no-tests=error -j $(TEST_JOBS)

# The builder's log is shown only when it fails; the player reads Data beside its executable.
run: build
	@$(BUILD)/vorna-content-builder -output $(BUILD)/Data > $(BUILD)/content-builder.log 2>&1 || \
		{ cat $(BUILD)/content-builder.log; exit 1; }
	@$(BUILD)/vorna-player $(ARGS)

test-shuffled:
	@$(MAKE) --no-print-directory test TEST_ORDER=shuffled

# Every suite labelled tsan (threads, jobs, file reads, loading, batch deletion, the managed
# runtime …) under ThreadSanitizer, building only those suites (CI runs this);
# test-tsan-all builds everything first.
TSAN_ENV = TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/Tools/tsan-suppressions.txt"

tsan-configure: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=$(CC_RELEASE) -DCMAKE_CXX_COMPILER=$(CXX_RELEASE) -DVORNA_SANITIZER=thread $(CMAKE_FLAGS) >/dev/null

# TSAN_EXCLUDE names suites (a ctest -E pattern) that the run leaves out.
TSAN_EXCLUDE ?=

test-tsan: tsan-configure
	@cmake --build build-tsan -j $(JOBS) --target tests-tsan
	@cd build-tsan && $(TSAN_ENV) ctest --output-on-failure --no-tests=error -L tsan $(if $(TSAN_EXCLUDE),-E '$(TSAN_EXCLUDE)') -j $(JOBS)

test-tsan-all: tsan-configure
	@cmake --build build-tsan -j $(JOBS) --target tests-all
	@cd build-tsan && $(TSAN_ENV) ctest --output-on-failure --no-tests=error $(if $(TSAN_EXCLUDE),-E '$(TSAN_EXCLUDE)') -j $(JOBS)

# AddressSanitizer with UndefinedBehaviorSanitizer (and leak checks) in build-asan, a Clang tree
# that also carries the coverage libFuzzer steers by (fuzzer-no-link), so that the asan suites and
# the coverage-guided fuzz targets share one sanitizer build of the engine:
# test-asan runs every suite labelled asan (the foundation: memory, object model, transforms,
# serialization, loading, scenes, threads, jobs, files, and the suites with the older fuzz
# loops, which run briefly there); test-asan-all builds and runs every test.
ASAN_ENV = ASAN_OPTIONS="detect_leaks=1 abort_on_error=0" LSAN_OPTIONS="suppressions=$(CURDIR)/Tools/lsan-suppressions.txt" UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"

asan-configure: deps
	@CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_SANITIZER=address,undefined,fuzzer-no-link $(CMAKE_FLAGS) >/dev/null

test-asan: asan-configure
	@cmake --build build-asan -j $(JOBS) --target tests-asan
	@cd build-asan && $(ASAN_ENV) ctest --output-on-failure --no-tests=error -L asan -j $(JOBS)

test-asan-all: asan-configure
	@cmake --build build-asan -j $(JOBS) --target tests-all
	@cd build-asan && $(ASAN_ENV) ctest --output-on-failure --no-tests=error -j $(JOBS)

# The coverage-guided fuzz targets (Tests/Fuzz): fuzz builds them in build-asan and runs each for
# FUZZ_TARGET_SECONDS from its seed corpus, JOBS at a time, from the mutation seed FUZZ_SEED;
# fuzz-long runs each for ten minutes with a fresh seed, in a sanitizer tree of its own at -O1
# (build-fuzz-long), where they run several times as many inputs a second as at -O0.
FUZZ_TARGET_SECONDS ?= 10
FUZZ_SEED ?= 1

fuzz: asan-configure
	@cmake --build build-asan -j $(JOBS) --target fuzz-targets
	@FUZZ_SEED=$(FUZZ_SEED) bash Tools/run-fuzz-targets.sh build-asan $(FUZZ_TARGET_SECONDS) $(JOBS)

fuzz-long-configure: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz-long -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_SANITIZER=address,undefined,fuzzer-no-link -DVORNA_SANITIZER_OPTIMIZATION=-O1 $(CMAKE_FLAGS) >/dev/null

fuzz-long: fuzz-long-configure
	@cmake --build build-fuzz-long -j $(JOBS) --target fuzz-targets
	@FUZZ_SEED=0 bash Tools/run-fuzz-targets.sh build-fuzz-long 600 $(JOBS)

# The README's pictures of the game, remade from the current build.
screenshots: build
	@bash Tools/make-screenshots.sh $(BUILD) docs/pictures

# Every level's scripted ride, then the sheet of their mid-ride frames (docs/pictures/levels.png).
.PHONY: contact-sheet
contact-sheet: build
	@$(BUILD)/Tests/Classes/GamePlayer/GamePlayerTests --gtest_brief=1 --gtest_filter='EveryLevelWithACourse/*'
	@bash Tools/make-contact-sheet.sh $(BUILD)/Tests/Classes/GamePlayer/frames docs/pictures/levels.png

# Every benchmark program, then the list of ratios below their thresholds (per-frame paths in
# Benchmarks/PerFrameBenchmarks.txt); BENCH_ARGS go to each program, e.g.
# BENCH_ARGS=--benchmark_repetitions=5 for the median of five runs.
BENCH_ARGS ?=

# Each source and header changed since the last landing (CHECK_BASE, a revision, to choose)
# compiled on its own with its batch's flags, front end only: a missing include that the jumbo
# batches hide fails here (CI runs this after the build).
CHECK_BASE ?=
check-single: configure
	@JOBS=$(JOBS) bash Tools/check-single-files.sh $(BUILD) $(CHECK_BASE)

# A tree that writes each unit's compile-time profile (-ftime-trace; Clang, without ccache) in
# build-trace, built (TRACE_TARGET, all by default), then the heaviest units and headers.
TRACE_TARGET ?= all
time-trace: deps
	@cmake -S . -B build-trace -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=$(CC_RELEASE) -DCMAKE_CXX_COMPILER=$(CXX_RELEASE) -DVORNA_TIME_TRACE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-trace -j $(JOBS) --target $(TRACE_TARGET)
	@bash Tools/time-trace-report.sh build-trace

bench: build
	@bash Tools/run-benchmarks.sh $(BUILD) $(BENCH_ARGS)

# CPU time per frame of the title and of a riding scene on GLES at 1136 x 640, on CORES (default
# 0,1), against the same frame's GL calls replayed alone; see Tools/game-frame-benchmark.sh.
game-bench: build
	@bash Tools/game-frame-benchmark.sh $(BUILD)

clean:
	@rm -rf $(BUILD) build-tsan build-asan
