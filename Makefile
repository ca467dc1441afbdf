# make run   - install dependencies, build, start QV on the embedded default database
# make test  - install dependencies, build, run the whole test suite
# make test-costs - the same, printing the processor time of the build and of
#              the tests apart and the suites that took longest
# make bench - build and run every benchmark; one table of figures against
#              their targets, non-zero when one misses (not part of make test)
# make server - on the host of a county's Firebird server, as root: install the
#              server and prepare it for the suite (scripts/server-setup); it
#              tells what it made and what exists, and may run again
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Test programs mostly wait on the database engine: more than four at once
# only burns processor time spinning on its locks, without finishing sooner.
TEST_JOBS ?= $(shell n=$$(nproc); [ $$n -gt 4 ] && n=4; echo $$n)

.PHONY: all deps configure build run test test-costs bench server clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/apps/QV/QV

# The server-mode tests run against a Firebird server of this build folder's
# own (scripts/test-server: its own port, configuration and passwords, on
# loopback), started here and stopped after, also when the run is broken off;
# the host's own server is left alone. Without an installed server they skip.
test: build
	@server="$(CURDIR)/scripts/test-server"; env="$(abspath $(BUILD_DIR))/test-server.env"; \
	  trap 'bash "$$server" stop "$$env"' EXIT; trap 'exit 130' INT TERM; \
	  bash "$$server" start "$$env"; \
	  set -a; . "$$env"; set +a; \
	  cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS)

test-costs: deps
	@BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) TEST_JOBS=$(TEST_JOBS) bash scripts/test-costs --server

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@bash scripts/bench $(BUILD_DIR)

server:
	@bash scripts/server-setup

clean:
	rm -rf $(BUILD_DIR)
