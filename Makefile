# Thin wrapper over the CMake project.
BUILD ?= build
SANBUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# A sanitizer report ends the run with a status that no run of the engine
# gives by itself, so that a document test notices it.
SANITIZER_ENV = ASAN_OPTIONS=exitcode=86:abort_on_error=0:detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:exitcode=86:print_stacktrace=1

.PHONY: all demo test test-release test-sanitize clean configure

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

# DECODE=1 lists every page of the example command by command.
demo: all
	./examples/run-demo $(if $(DECODE),--decode) $(BUILD)/vok

# The whole suite, once on the release build and once more on the build
# with AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-release test-sanitize

test-release: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVOK_SANITIZE=ON >/dev/null
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANBUILD)
