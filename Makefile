# The only commands a newcomer needs. Both install what is missing first.
#   make play   build and run the game (ARGS="--ui-scale 150" passes flags)
#   make test   build with sanitizers and run every test
#   make sim ARGS="--days 365 --seed 7"   run the headless simulator
#   make bench  run every benchmark
#   make fuzz SECONDS=60   build the fuzzers with clang and run each for SECONDS
#   make soak SEEDS=1000 DAYS=500   random players on random tunings, rules checked every frame
#                    (SCHEDULER=tcp://HOST:PORT runs it on an existing Dask cluster)
#   make tidy   clang-tidy over the project's sources (bugprone and performance checks)
#   make ci-builds   the release build with benchmarks and the fuzzers, warnings as errors
#   make package   the Debian package, in build/package

JOBS ?= $(shell nproc)
SIM := build/release/apps/sim/cubiklo-sim
GAME := build/release/apps/cubiklo/cubiklo

.PHONY: play test sim bench fuzz soak package deps debug release clean tidy ci-builds

deps:
	@scripts/install-deps

debug: deps
	@cmake --preset debug > /dev/null
	@cmake --build --preset debug -j $(JOBS)

release: deps
	@cmake --preset release > /dev/null
	@cmake --build --preset release -j $(JOBS)

test: debug
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --preset debug -j $(JOBS)

# Only the game itself: no tests, no benchmarks.
play: deps
	@cmake --preset release > /dev/null
	@cmake --build --preset release -j $(JOBS) --target cubiklo
	@$(GAME) $(ARGS)

package: deps
	@cmake --preset package > /dev/null
	@cmake --build --preset package -j $(JOBS)
	@ls build/package/*.deb

sim: release
	@$(SIM) $(ARGS)

SEEDS ?= 100
DAYS ?= 500
SCHEDULER ?=
# The soak runs the simulator optimised but with both sanitizers and the assertions on.
soak: deps
	@cmake --preset soak > /dev/null
	@cmake --build --preset soak -j $(JOBS)
	@SCHEDULER=$(SCHEDULER) scripts/soak $(SEEDS) $(DAYS)

bench: release
	@scripts/run-benchmarks

SECONDS ?= 60
fuzz: deps
	@scripts/fuzz $(SECONDS)

# The release build as CI checks it (benchmarks included, warnings as errors) in a folder of
# its own, so that a player's build/release keeps its settings; then the fuzzers, not run.
ci-builds: deps
	@cmake --preset ci-release > /dev/null
	@cmake --build --preset ci-release -j $(JOBS)
	@JOBS=$(JOBS) scripts/fuzz --build-only

tidy: debug
	@scripts/check-tidy

clean:
	rm -rf build
