# The two commands: `make run` builds and starts the game, `make test`
# builds and runs every test. Both install what is missing first. For
# contributors, `make check` builds and runs in seconds the tests that need
# nothing beyond the build.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 60
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DEB_BUILD ?= build-deb
WIN_BUILD ?= build-windows
WEB_BUILD ?= build-web
ARM64_BUILD ?= build-arm64
SERVE_PORT ?= 8000
VERSION := $(shell sed -n 's/^project(zarvo VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
DEB := $(DEB_BUILD)/zarvo_$(VERSION)_$(shell dpkg --print-architecture).deb
DEB_ARM64 := $(DEB_BUILD)/zarvo_$(VERSION)_arm64.deb

.PHONY: all deps build run check test test-release test-asan test-windows test-web test-arm64 windows windows-tree web web-tree serve-web arm64 arm64-tree bench fuzz install uninstall deb deb-arm64 clean

all: build

# The developers' builds (make test, make bench, CI) build the tests and
# treat warnings as errors; a plain CMake build does neither.
DEV_FLAGS = -DZARVO_TESTS=ON -DZARVO_WERROR=ON
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

deps:
	@scripts/install-deps.sh test

# make run builds the game and its data, nothing else: a build tree it makes
# itself is configured without the tests (and needs no test libraries); one
# that make test configured is used as it is.
$(BUILD)/build.ninja:
	$(CONFIGURE)

build:
	@scripts/install-deps.sh run
	$(MAKE) --no-print-directory $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zarvo zarvo_icons

run: build
	$(BUILD)/zarvo

# The contributors' quick loop: the build's own packages only (no X server,
# Wine, browser or package tools), the developers' build of $(BUILD), and
# the tests labelled check (tests/CMakeLists.txt): all those that need
# nothing beyond the build. make test runs them too, with all the others.
check:
	@scripts/install-deps.sh check
	$(CONFIGURE) $(DEV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L '^check$$'

# The release tests include the Debian package's (tests/e2e/deb_e2e.sh).
test-release: deps deb
	$(CONFIGURE) $(DEV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	scripts/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sanitizer build's test programs keep every module loaded to the end,
# so that LeakSanitizer sees what system libraries hold, and give a second
# run only to one whose checks all passed and whose leak check crashed in
# LeakSanitizer's own tracer (tests/CMakeLists.txt says how).
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARVO_SANITIZE=ON $(DEV_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0 \
	  scripts/with-display.sh ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE e2e

# The benchmarks (not part of make test): the release build with them on,
# run under a display of their own, 1024x768 and then 1920x1080 (only the
# comparison with the bare programs there); then the Windows build under
# Wine against the Linux one, and its Direct3D 9 device against its OpenGL
# one. BENCH_DEPTH=16 runs them on a 16-bit X screen.
BENCH_DEPTH ?= 24
bench:
	@scripts/install-deps.sh bench
	$(CONFIGURE) -DZARVO_WERROR=ON -DZARVO_BENCH=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	scripts/with-display.sh --depth $(BENCH_DEPTH) bench/run.sh $(BUILD)
	scripts/with-display.sh --depth $(BENCH_DEPTH) --size 1920x1080 bench/run.sh $(BUILD) compare
	$(MAKE) --no-print-directory windows-tree WIN_FLAGS="-DZARVO_WERROR=ON -DZARVO_BENCH=ON" >/dev/null
	cmake --build $(WIN_BUILD) -j $(JOBS) --target benchmarks
	scripts/with-display.sh --depth $(BENCH_DEPTH) scripts/with-wine.sh bench/windows_linux.sh $(BUILD) $(WIN_BUILD)
	scripts/with-display.sh --depth $(BENCH_DEPTH) scripts/with-wine.sh bench/d3d9_opengl.sh $(WIN_BUILD)
	@scripts/install-deps.sh web-test
	$(MAKE) --no-print-directory web
	timeout -k 10 600 node bench/web.mjs $(WEB_BUILD)

# Measured from a clean clone on a 15-core machine with JOBS=6, the
# packages and the Windows and web libraries already there and two other
# builds beside it: 14 min 42 s (62 CPU-minutes), most of it the five
# builds (the Debian package with its lintian, release, ASan+UBSan,
# Windows, web); the release ctest took about 120 s (its e2e tests run one
# at a time), the sanitizer ctest about 70 s, the Windows ctest under Wine
# about 105 s and the browser ctest about 37 s.
test: test-release test-asan test-windows test-web test-arm64

# The Windows build, cross-built with MinGW-w64 in $(WIN_BUILD): SDL2 and
# libepoxy for Windows built from Debian's sources and cached per machine
# (scripts/build-windows-deps.sh), the data drawn by the generator built for
# this machine in $(BUILD). make windows builds the tree's default: zarvo.exe
# with its icon, version and manifest, zarvo-$(VERSION)-win64.zip and
# zarvo-$(VERSION)-setup.exe in $(WIN_BUILD) (packaging/windows); make
# test-windows runs its tests under Wine.
windows-tree:
	@scripts/install-deps.sh windows
	$(MAKE) --no-print-directory $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zarvo_assetgen
	deps=$$(scripts/build-windows-deps.sh) && \
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DZARVO_WINDOWS_DEPS="$$deps" \
	  -DZARVO_HOST_ASSETGEN=$(CURDIR)/$(BUILD)/assets/zarvo_assetgen $(WIN_FLAGS)

windows: windows-tree
	cmake --build $(WIN_BUILD) -j $(JOBS)

# The Windows tests run under Wine on a display of their own, in a Wine
# prefix of their own (scripts/with-wine.sh); ctest starts each program
# through scripts/wine-run.sh. They use the Linux tree's program and check
# programs (the first frames the Windows game's must equal, the replay its
# model's must match), so that tree is configured with the tests and those
# are built first.
test-windows: deps
	$(CONFIGURE) $(DEV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target zarvo zarvo_assetgen first_frames game_check view_check crosscheck_replay
	$(MAKE) --no-print-directory windows-tree WIN_FLAGS="$(DEV_FLAGS) -DZARVO_LINUX_BUILD=$(CURDIR)/$(BUILD)"
	cmake --build $(WIN_BUILD) -j $(JOBS)
	scripts/with-display.sh scripts/with-wine.sh ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)

# The web build, compiled to WebAssembly with Debian's emscripten in
# $(WEB_BUILD): SDL2 for the web built from Debian's sources and cached per
# machine (scripts/build-web-deps.sh), the data drawn by the generator built
# for this machine in $(BUILD). make web gives the page: index.html, its
# style, script and icon, zarvo.js and zarvo.wasm (the game), zarvo.data
# and its loader zarvo.data.js (cube.dat and the pictures), gathered alone
# in $(WEB_BUILD)/page/; make serve-web serves that folder (and nothing else
# of the build) on 127.0.0.1:$(SERVE_PORT). emcc runs on Debian's node, which
# finds emcc's modules only through NODE_PATH. WEB_FLAGS passes more to the
# configure (the tests, -DZARVO_WERROR=ON).
WEB_ENV = NODE_PATH=/usr/share/nodejs
web-tree:
	@scripts/install-deps.sh web
	$(MAKE) --no-print-directory $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zarvo_assetgen
	deps=$$($(WEB_ENV) scripts/build-web-deps.sh) && \
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_WEB_DEPS="$$deps" \
	  -DZARVO_HOST_ASSETGEN=$(CURDIR)/$(BUILD)/assets/zarvo_assetgen $(WEB_FLAGS)

web: web-tree
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "Zarvo is served at http://127.0.0.1:$(SERVE_PORT)/ (Ctrl+C stops it)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/page $(SERVE_PORT)

# The browser tests: the page (make web) in headless Chromium, driven by
# node through puppeteer-core (tests/e2e_web), and the model built for the
# web replayed under node. They hold the page to the Linux tree's programs
# (its words, first frames, check programs and replay), so that tree is
# configured with the tests and those are built first; the Linux first
# frames are drawn on a display of their own.
test-web:
	@scripts/install-deps.sh web-test
	$(CONFIGURE) $(DEV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target zarvo_assetgen first_frames view_check crosscheck_replay
	$(MAKE) --no-print-directory web-tree WEB_FLAGS="$(DEV_FLAGS) -DZARVO_LINUX_BUILD=$(CURDIR)/$(BUILD)"
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	scripts/with-display.sh ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS)

# The arm64 build (a Raspberry Pi 4 or 5, other arm64 boards), cross-built
# with Debian's g++-aarch64-linux-gnu and the arm64 development packages
# (multiarch) in $(ARM64_BUILD) (cmake/aarch64-linux-gnu.cmake), the data
# drawn by the generator built for this machine in $(BUILD). make arm64
# builds the game, its data and its tests; ARM64_FLAGS passes more to the
# configure.
ARM64_FLAGS ?= $(DEV_FLAGS)
arm64-tree:
	@scripts/install-deps.sh arm64
	$(MAKE) --no-print-directory $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zarvo_assetgen
	cmake -S . -B $(ARM64_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake \
	  -DZARVO_HOST_ASSETGEN=$(CURDIR)/$(BUILD)/assets/zarvo_assetgen $(ARM64_FLAGS)

arm64: arm64-tree
	cmake --build $(ARM64_BUILD) -j $(JOBS)

# The arm64 build's tests under qemu-user (ctest's cross-compiling
# emulator; scripts/with-qemu.sh has the kernel start through it the
# programs a program starts), on Mesa's llvmpipe for arm64 on a display of
# their own: every test labelled check, the model's replay against this
# machine's bit for bit, the real program's help box, Esc, a quarter turn
# by mouse and first frames against this machine's, and the arm64 Debian
# package (make deb-arm64) checked and played. The rest of the
# arm64 build's tests are the same code as this machine's and run here
# only by hand (ctest --test-dir $(ARM64_BUILD) under those two scripts).
# From a fresh $(ARM64_BUILD) and no arm64 package, $(BUILD) already built,
# on the 15-core machine shared with other builds: 162 s with JOBS=4, 319 s
# on two cores (taskset -c 0,1, JOBS=2), about 95 s of it the tests.
ARM64_E2E = ^e2e_(game_help|game_escape|mouse_quarter-turn|first-frames_match_.*|deb)$$
test-arm64: deps deb-arm64
	$(CONFIGURE) $(DEV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target zarvo_assetgen first_frames step_compare crosscheck_replay
	$(MAKE) --no-print-directory arm64-tree ARM64_FLAGS="$(DEV_FLAGS) -DZARVO_LINUX_BUILD=$(CURDIR)/$(BUILD)"
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	scripts/with-display.sh scripts/with-qemu.sh sh -c "ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(JOBS) \
	  -L '^(check|crosscheck)$$' && ctest --test-dir $(ARM64_BUILD) --output-on-failure -R '$(ARM64_E2E)'"

# The fuzzers: clang with libFuzzer, ASan and UBSan, in a build tree of
# their own; each runs SECONDS on every core.
$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZARVO_FUZZ=ON -DZARVO_TESTS=OFF

fuzz:
	@scripts/install-deps.sh fuzz
	$(MAKE) $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	scripts/run-fuzzers.sh $(FUZZ_BUILD) $(SECONDS)

# The program with its data in $(PREFIX)/lib/zarvo, the command
# $(PREFIX)/bin/zarvo, the desktop entry and icons under $(PREFIX)/share
# (DESTDIR is honoured). uninstall removes what the last install put there.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake --build $(BUILD) --target uninstall

# The Debian package, built with debhelper from a copy of the tree in
# $(DEB_BUILD) (no tests built, all cores): $(DEB), beside it the -dbgsym
# package and the .changes. Rebuilt when a file that goes into it changes.
deb: $(DEB)

DEB_SOURCES = $(shell find CMakeLists.txt src assets packaging debian scripts/build-deb.sh -type f)
$(DEB): $(DEB_SOURCES) | deps
	scripts/build-deb.sh $(DEB_BUILD) $(JOBS)

# The same package cross-built for arm64: $(DEB_ARM64) beside it.
deb-arm64: $(DEB_ARM64)

$(DEB_ARM64): $(DEB_SOURCES)
	@scripts/install-deps.sh arm64
	scripts/build-deb.sh $(DEB_BUILD) $(JOBS) arm64

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(WIN_BUILD) $(WEB_BUILD) $(ARM64_BUILD)
