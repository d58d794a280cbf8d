# make test: install dependencies, configure, build and run every test.
#            CMAKE_FLAGS=-DVORNA_JUMBO=OFF compiles every source on its own (finds file-local
#            clashes); the sanitizer builds below are jumbo builds too and build only test programs.
# make run:  the same build, then the content build into $(BUILD)/Data, then the game on it
#            (ARGS are passed to the player, e.g. make run ARGS="-frames 120").
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run tsan-configure test-tsan test-tsan-all test-asan bench clean

all: build

deps:
	@bash Tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The builder's log is shown only when it fails; the player reads Data beside its executable.
run: build
	@$(BUILD)/vorna-content-builder -output $(BUILD)/Data > $(BUILD)/content-builder.log 2>&1 || \
		{ cat $(BUILD)/content-builder.log; exit 1; }
	@$(BUILD)/vorna-player $(ARGS)

# The thread and job tests under ThreadSanitizer (CI runs these); test-tsan-all runs every
# test labelled tsan (threads, jobs, file reads, loading, batch deletion).
TSAN_TARGETS ?= ThreadsTests JobsTests
TSAN_ENV = TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"

tsan-configure: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_SANITIZER=thread $(CMAKE_FLAGS) >/dev/null

test-tsan: tsan-configure
	@cmake --build build-tsan -j $(JOBS) --target $(TSAN_TARGETS)
	@for t in $(TSAN_TARGETS); do \
		exe=$$(find build-tsan/Tests -name $$t -type f -perm -u+x | head -n 1); \
		echo "== $$t (ThreadSanitizer)"; \
		$(TSAN_ENV) $$exe --gtest_brief=1 || exit 1; \
	done

test-tsan-all: tsan-configure
	@cmake --build build-tsan -j $(JOBS) --target tests-tsan
	@cd build-tsan && $(TSAN_ENV) ctest --output-on-failure --no-tests=error -L tsan -j $(JOBS)

test-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNA_SANITIZER=address $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS) --target tests-all
	@cd build-asan && ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	@for b in $(BUILD)/benchmarks/*; do echo "== $$b"; $$b; done

clean:
	@rm -rf $(BUILD) build-tsan build-asan
