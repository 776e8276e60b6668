# TAVIR: `make run` to watch the show, `make test` to test it.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test sanitize bench video

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./tavir

test: build
	scripts/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

sanitize: deps
	@cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
	@cmake --build build-san -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  scripts/with-xvfb.sh ctest --test-dir build-san --output-on-failure -j $(JOBS) -LE long

bench: build
	$(BUILD)/tavir-bench
	$(BUILD)/tavir-render bench

video: build
	$(BUILD)/tavir-render video --out $(BUILD)/tavir.mp4
