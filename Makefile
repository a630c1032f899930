# make run   - install what is missing, build, start the desktop program
# make test  - install what is missing, build, run every test headless
# make bench - benchmarks, then KILL_RUNS saves killed at random moments
# make package - the Debian package build/bidsim_VERSION_ARCH.deb
# make install - install under PREFIX (default /usr/local; DESTDIR is honoured)
# make wasm-test - the core and its tests in WebAssembly, run under node (build-wasm)
BUILD ?= build
JOBS ?= $(shell nproc)
KILL_RUNS ?= 300
PREFIX ?= /usr/local

.PHONY: deps configure build run test bench package install clean wasm-test

deps:
	@./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBIDSIM_GUI=ON -DBIDSIM_TESTS=ON -DBIDSIM_BENCH=ON -DBIDSIM_SANITIZE=OFF \
	  -DBIDSIM_WERROR=$(if $(CI),ON,OFF)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/app/bidsim

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	./scripts/run-benchmarks.sh $(BUILD)
	./scripts/kill-during-save.sh $(BUILD) $(KILL_RUNS)

package: build
	cmake --build $(BUILD) --target package

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

wasm-test:
	JOBS=$(JOBS) ./scripts/wasm-tests.sh

clean:
	rm -rf $(BUILD)
