# Set-up, build, run and test. Every target first installs missing Debian packages.
BUILD ?= build
SAN_BUILD ?= build-san
JOBS ?= $(shell nproc)

.PHONY: deps ports-deps build play test test-ports san-test fuzz bench format format-check clean web serve-web test-web

deps:
	@bash tools/setup-deps.sh

ports-deps:
	@bash tools/setup-deps.sh --ports

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# The desktop host answers like a phone: stand-in ads, sign-in, leaderboard and achievements.
play: build
	./$(BUILD)/varnholt --host desktop

# The whole suite: the source format, the release build's tests, the same tests under ASan and
# UBSan, then a few seconds of each fuzz target on its corpus.
test: build format-check
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) san-test
	$(MAKE) fuzz

# The suite on the phone's toolchain: built with clang and libc++ (build-clang/) and cross-built
# for ARM64 and run under qemu-user (build-arm64/); then one seeded match on the release, clang and
# ARM64 games, whose traces must be identical.
test-ports: ports-deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target varnholt
	JOBS=$(JOBS) bash tools/test-ports.sh

# The game for the browser in build-web/site/ (tools/setup-web.sh installs emscripten and builds the
# libraries once into ~/.cache/varnholt-web/); serve-web serves it on 127.0.0.1.
web:
	JOBS=$(JOBS) bash tools/build-web.sh

serve-web: web
	python3 tools/serve-web.py build-web/site

# The page in headless Chromium, driven by an input script, its trace checked against the
# desktop game's headless run of the same script; then a reload that keeps the coins.
test-web: build web
	BUILD=$(BUILD) bash tools/test-web.sh

san-test: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHOLT_SANITIZE=ON -DVARNHOLT_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets of tests/fuzz, each for FUZZ_SECONDS (default 5) in build-fuzz/.
fuzz: deps
	JOBS=$(JOBS) bash tools/run-fuzz.sh

bench: build
	./$(BUILD)/engine_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Every tracked source as .clang-format lays it out; the offending lines are listed above the message.
format-check: deps
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h') || { \
	  echo "format check failed: the files above are not laid out as .clang-format says;" \
	       "run 'make format' (or clang-format -i FILES) and commit the result" >&2; exit 1; }

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz build-clang build-arm64 build-match build-web
