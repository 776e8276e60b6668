# TAVIR: `make run` to watch the show, `make test` to test it.
BUILD ?= build
JOBS ?= $(shell nproc)
# CI builds with WERROR=ON, so a warning fails it; left off for everyone else.
WERROR ?= OFF
# Every configuration is a preset in CMakePresets.json; the cross builds pack their
# assets with $(BUILD)'s tavir-pack.
export TAVIR_HOST_BUILD := $(abspath $(BUILD))
# More ctest arguments for make test and make test-windows (.ci/run runs the "long" cases apart).
CTEST_ARGS ?=

.PHONY: all deps build-deps build test-build run docs test mutants sanitize sanitize-build fuzz bench video package package-windows web web-dist serve-web test-web bench-web windows test-windows soak

# Plain `make`: install what is missing, build, and say what there is.
all: build
	@echo "make: $(BUILD)/tavir (the show), $(BUILD)/tavir-render (the show offline) and $(BUILD)/ibo.mod are built;" \
	  "make run starts the show, make test tests it, make package builds a Debian package"

# make deps installs every package the project uses; build-deps only what building and
# running the show needs, so a first make run installs no more than that.
deps:
	@scripts/install-deps.sh all

build-deps:
	@scripts/install-deps.sh build

configure = cmake --preset native -B $(BUILD) -DTAVIR_WERROR=$(WERROR) $(1) >/dev/null

build: build-deps
	@$(call configure)
	@cmake --build $(BUILD) -j $(JOBS)

# The tree of make build with its suites: once configured with them, it keeps them.
test-build: deps
	@$(call configure,-DTAVIR_TESTS=ON)
	@cmake --build $(BUILD) -j $(JOBS)

# Exit code 1 is the show's own report (the dialog cancelled, or a box it showed),
# so make adds no error line of its own to it.
run: build
	cd $(BUILD) && { ./tavir || [ $$? -eq 1 ]; }

test: test-build
	scripts/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Plants each known fault of the loop in a copy of the tree (build-mutants/) and
# says which cases caught it; changes that keep the behaviour must fail none.
mutants: deps
	tests/mutants/plant.py $(CURDIR) $(CURDIR)/build-mutants $(JOBS)

# sanitize-build alone builds the tree, so CI can build it beside the other suites.
sanitize-build: deps
	@cmake --preset sanitize -DTAVIR_WERROR=$(WERROR) -DTAVIR_TESTS=ON >/dev/null
	@cmake --build build-san -j $(JOBS)

sanitize: sanitize-build
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  scripts/with-xvfb.sh ctest --test-dir build-san --output-on-failure -j $(JOBS) -LE long

# The fuzz targets of tests/fuzz under libFuzzer, ASan and UBSan, built with
# clang in build-fuzz/, each for FUZZ_SECONDS at once; make test replays
# their seed corpus without any of this. libopenmpt is built from Debian's
# source with libFuzzer's coverage and ASan (its own undefined behaviour is
# upstream's to judge), so the module target is guided through the decoder.
FUZZ_SECONDS ?= 60
fuzz_openmpt = $(CURDIR)/build-fuzz/openmpt
fuzz:
	@scripts/install-fuzz-deps.sh
	@JOBS=$(JOBS) scripts/build-openmpt.sh fuzz $(fuzz_openmpt) "-O1 -g -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer"
	@cmake --preset fuzz -DTAVIR_WERROR=$(WERROR) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_programs
	scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

bench: deps build
	@[ -x $(BUILD)/tavir-bench ] || { echo "make bench: Google Benchmark was not found, so $(BUILD)/tavir-bench was not built;" \
	  "install libbenchmark-dev (make deps does) and run make bench again" >&2; exit 1; }
	$(BUILD)/tavir-bench
	$(BUILD)/tavir-render bench
	bench/desktop_cpu.sh $(BUILD)/tavir
	bench/present_cost.sh $(BUILD)/tavir

video: deps build
	$(BUILD)/tavir-render video --out $(BUILD)/tavir.mp4

# The pictures of docs/ made again from the current build and the page's (make web).
docs: deps build web
	scripts/make-docs.sh $(BUILD) build-web docs

# A Debian package of tavir and tavir-render, built for /usr in build-deb/ with
# Debian's hardening flags, and checked by lintian (an error or warning fails it).
package:
	@WERROR=$(WERROR) JOBS=$(JOBS) scripts/build-package.sh build-deb

# The browser version in build-web/ (its own deps: scripts/install-web-deps.sh).
WEB_PORT ?= 8000
web:
	@WERROR=$(WERROR) scripts/build-web.sh build-web

# The port reaches the server through the environment, as a value, never as shell text.
export WEB_PORT
# Only the page's own files, from build-web/site, which holds nothing else.
serve-web: web
	@echo "TAVIR in a browser: http://127.0.0.1:$$WEB_PORT/ (Ctrl+C stops the server)"
	@python3 scripts/serve-web.py "$$WEB_PORT" build-web/site

# The files a web site serves, as build-web/tavir-<version>-web.tar.gz and .zip;
# WEB_SITE_URL=https://host/path/ gives the link preview's still its full address.
# It reaches the build through the environment, never through a command line.
export WEB_SITE_URL
web-dist: web
	@cmake --build build-web --target web_dist
	@echo "make web-dist: $$(ls build-web/tavir-*-web.tar.gz) and $$(ls build-web/tavir-*-web.zip)"
	@[ -n "$$WEB_SITE_URL" ] || echo "make web-dist: link previews need the site's address:" \
	  "make web-dist WEB_SITE_URL=https://host/path/ names the preview and the page by their full addresses," \
	  "without which chats and social sites show no picture"

test-web:
	WERROR=$(WERROR) scripts/test-web.sh build-web

# Frame time in Chromium against native, with and without SIMD (also builds build-web-nosimd/).
bench-web:
	scripts/bench-web.sh

# The Windows version in build-win/ (its own deps: scripts/install-windows-deps.sh),
# tested under wine in a private X server.
windows:
	@WERROR=$(WERROR) JOBS=$(JOBS) scripts/build-windows.sh build-win

# The Windows download, build-win/tavir-<version>-win64.zip (built with the rest).
package-windows: windows
	@echo "make package-windows: $$(ls build-win/tavir-*-win64.zip): tavir.exe, ibo.mod, README.txt and LICENSE"

test-windows: windows
	scripts/with-wine.sh ctest --test-dir build-win --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The flake hunter (scripts/soak.sh): the native, Windows and browser suites SOAK_RUNS times
# each, side by side, beside a busy loop on every core; each failure is printed with its output.
SOAK_RUNS ?= 10
SOAK_JOBS ?= 4
soak: test-build windows web-dist
	JOBS=$(SOAK_JOBS) scripts/soak.sh $(SOAK_RUNS)
