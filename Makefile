# Two entry points that work on a fresh Debian 12 machine:
#   make run    installs what is missing, builds the programs (no tests), and runs the main job
#   make test   installs what is missing, builds the normal and the sanitizer presets, runs every test
# and one for reviewers:
#   make screenshots   a PNG of every window of the window programs, into build/screenshots/
#   make bench         the benchmarks of bench/ (no other command builds them)
# and for installing (docs/install.md):
#   make install [PREFIX=/opt/quarrymapper]   builds, then installs under PREFIX (default /usr/local)
#   make uninstall   removes what make install wrote and the file managers' menu entries
.PHONY: deps build build-programs build-asan run test test-default test-asan bench screenshots install uninstall clean

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Only the programs and their libraries: what the main job runs.
build-programs: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target programs

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: build-programs
	@bash scripts/run-main.sh

test-default: build
	ctest --preset default -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

test: test-default test-asan

# The benchmarks (bench/), which neither `make test` nor CI builds; run them by hand (docs/benchmarks.md).
bench: build
	cmake --build --preset default -j $(JOBS) --target benchmarks

screenshots: deps
	@bash scripts/screenshots.sh

install: build
	cmake --install build/default $(if $(PREFIX),--prefix "$(PREFIX)")

uninstall:
	cmake -DQM_BUILD=build/default -P cmake/Uninstall.cmake

clean:
	rm -rf build
