# The two set-up commands: `make run` and `make test`. Both install what the build needs.
BUILD ?= build
CMAKE_FLAGS ?=
DEBIAN_PACKAGES := cmake ninja-build g++ clang libclang-rt-dev pkg-config libgtest-dev libgmock-dev \
  libbenchmark-dev libcairo2-dev libsqlite3-dev libncurses-dev fonts-dejavu-core tmux dosfstools \
  mtools faketime attr poppler-utils procps strace libdsk4-dev libdsk-utils libarchive-dev zlib1g-dev zip time \
  cups libcups2-dev bash-completion libxml2-dev glabels-data printer-driver-dymo \
  libmicrohttpd-dev chromium chromium-driver python3-selenium \
  printer-driver-ptouch lprint nettle-dev sleuthkit clang-tidy clang-format

.PHONY: all deps configure build test run clean

all: build

deps:
	@missing=$$(for p in $(DEBIAN_PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else echo "Please install the build dependencies: sudo apt-get install $$missing"; exit 1; fi; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DQM_WERROR=ON $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j4

run: build
	bash demo/run-demo.sh $(BUILD)

clean:
	rm -rf $(BUILD)
