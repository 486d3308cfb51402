# The front door: `make demo` shows the converter at work, `make test` runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
CLANG_BUILD ?= build-clang
RELEASE_BUILD ?= build-release
WEB_BUILD  ?= build-web
WINDOWS_BUILD ?= build-windows
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

BUILD_PACKAGES := cmake ninja-build g++ pkg-config python3 libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-l10n-tools zlib1g-dev libexpat1-dev
TEST_PACKAGES  := libpalm-perl gnumeric qt6-translations-l10n libreoffice-calc-nogui unzip locales \
                  python3-openpyxl python3-xlsxwriter python3-odf
CLANG_PACKAGES := clang
FUZZ_PACKAGES  := clang libclang-rt-14-dev
BENCH_PACKAGES := unzip
GUI_PACKAGES   :=
PACKAGE_PACKAGES := dpkg-dev file gzip bash-completion
PACKAGE_TEST_PACKAGES := desktop-file-utils appstream lintian man-db
# dpkg-dev unpacks the Debian sources of the cross builds' zlib and expat.
WEB_PACKAGES := emscripten binaryen nodejs dpkg-dev
# The sheets of the page test come from LibreOffice, Gnumeric, openpyxl, XlsxWriter and odfpy.
WEB_TEST_PACKAGES := chromium libreoffice-calc-nogui gnumeric python3-openpyxl python3-xlsxwriter python3-odf
# The page's accessibility checker, from npm into WEB_BUILD/npm.
AXE_CORE := axe-core@4.14.1
WINDOWS_PACKAGES := cmake ninja-build python3 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev zip nsis \
                    imagemagick
WINE_PACKAGES    := wine wine64 xvfb x11-apps imagemagick xdotool
# The spreadsheets whose files the Windows command line reads.
SHEET_PACKAGES   := gnumeric libreoffice-calc-nogui python3-openpyxl python3-xlsxwriter python3-odf

CONFIGURE = cmake -S . -G Ninja -Wno-dev -DCSV2VINOREL_WERROR=ON
# The programs people install are built with all of Debian's hardening flags.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
RELEASE_FLAGS = -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"

.PHONY: all build test slow-test demo gui fuzz bench clean packages test-packages release install package \
  windows windows-test web web-test web-bench

all: build

packages:
	@scripts/ensure-packages $(BUILD_PACKAGES)

test-packages: packages
	@scripts/ensure-packages $(TEST_PACKAGES) $(CLANG_PACKAGES) $(PACKAGE_PACKAGES) $(PACKAGE_TEST_PACKAGES)
	@scripts/ensure-locale fr_FR.UTF-8

build: packages
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: test-packages build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow
	@$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow
	@$(CONFIGURE) -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ > /dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow
	@$(MAKE) --no-print-directory package
	scripts/package-test $(RELEASE_BUILD)
	@$(MAKE) --no-print-directory web-test
	@$(MAKE) --no-print-directory windows-test

demo: build
	@scripts/demo $(BUILD)/bin/csv2vinorel-cli $(BUILD)/demo

gui: build
	$(BUILD)/bin/csv2vinorel

# The tests that take minutes: a full cellar through LibreOffice and Gnumeric.
slow-test: test-packages build
	cd $(BUILD) && ctest --output-on-failure -L slow

fuzz: packages
	@scripts/ensure-packages $(FUZZ_PACKAGES)
	@$(CONFIGURE) -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCSV2VINOREL_FUZZ=ON -DCSV2VINOREL_GUI=OFF -DCSV2VINOREL_TESTS=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: packages
	@scripts/ensure-packages $(BENCH_PACKAGES)
	@$(CONFIGURE) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCSV2VINOREL_BENCH=ON \
	  -DCSV2VINOREL_TESTS=OFF > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@scripts/bench $(BENCH_BUILD)

# The build that `make install` and `make package` ship: Release, without the tests.
release: packages
	@scripts/ensure-packages $(PACKAGE_PACKAGES)
	@$(CONFIGURE) -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCSV2VINOREL_TESTS=OFF $(RELEASE_FLAGS) > /dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)

install: release
	cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)

package: release
	@rm -f $(RELEASE_BUILD)/csv2vinorel_*.deb
	cd $(RELEASE_BUILD) && cpack -G DEB
	@ls $(RELEASE_BUILD)/csv2vinorel_*.deb

# The window and the command line for Windows, cross-built with MinGW-w64 and linked statically,
# and a zip and an installer with them, the licence, the user's guide and the documents of the
# command line and of the formats. Without Qt for Windows, which Debian lacks, the window is the
# one of the Windows API (src/win). zlib is Debian's MinGW build; expat is built from Debian's
# source (scripts/cross-libraries).
WINDOWS_VERSION = $(shell grep -m1 -o 'Csv2Vinorel VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
WINDOWS_ZIP = $(WINDOWS_BUILD)/csv2vinorel-$(WINDOWS_VERSION)-windows-x86_64.zip
WINDOWS_SETUP = $(WINDOWS_BUILD)/csv2vinorel-setup-$(WINDOWS_VERSION).exe
# The documents of the Debian package but the developers' README, named .txt: Windows opens
# that with Notepad, and has no program for .md.
WINDOWS_DOCS = docs/user-guide.md docs/command-line.md docs/formats.md
WINDOWS_PICTURES = $(WINDOWS_BUILD)/installer
windows:
	@scripts/ensure-packages $(WINDOWS_PACKAGES)
	@scripts/cross-libraries windows $(WINDOWS_BUILD)/libraries
	@cmake -S . -G Ninja -Wno-dev -DCSV2VINOREL_WERROR=ON -B $(WINDOWS_BUILD) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DCSV2VINOREL_LIBRARIES=$(abspath $(WINDOWS_BUILD)/libraries/prefix) \
	  -DCSV2VINOREL_GUI=OFF -DCSV2VINOREL_TESTS=OFF > /dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@rm -rf $(WINDOWS_ZIP) $(WINDOWS_BUILD)/zip
	@mkdir -p $(WINDOWS_BUILD)/zip
	@cp $(WINDOWS_BUILD)/bin/csv2vinorel.exe $(WINDOWS_BUILD)/bin/csv2vinorel-cli.exe $(WINDOWS_BUILD)/zip/
	@for doc in $(WINDOWS_DOCS); do cp $$doc $(WINDOWS_BUILD)/zip/$$(basename $$doc .md).txt; done
	@cp LICENSE $(WINDOWS_BUILD)/zip/LICENSE.txt
	@zip -q -j -X $(WINDOWS_ZIP) $(WINDOWS_BUILD)/zip/*
	@packaging/windows/make-pictures $(WINDOWS_PICTURES)
	@makensis -V2 -INPUTCHARSET UTF8 -DVERSION=$(WINDOWS_VERSION) -DBUILD=$(abspath $(WINDOWS_BUILD)) \
	  -DROOT=$(CURDIR) -DPICTURES=$(abspath $(WINDOWS_PICTURES)) -DOUTPUT=$(abspath $(WINDOWS_SETUP)) \
	  packaging/windows/csv2vinorel.nsi
	@ls $(WINDOWS_ZIP) $(WINDOWS_SETUP)

# The .exe files under wine, against the Linux build's outputs, CSV and spreadsheets; the window
# under Xvfb; the installer for everyone and for the user, each in a fresh prefix, and its pages'
# screenshots.
windows-test: windows build
	@scripts/ensure-packages $(WINE_PACKAGES) $(SHEET_PACKAGES)
	@scripts/ensure-locale fr_FR.UTF-8
	scripts/windows-test $(WINDOWS_BUILD) $(BUILD) $(WINDOWS_SETUP)

# The page: emscripten's tools find acorn in Debian's node modules; EM_CACHE stays unset, so that
# Debian's prebuilt system libraries are used. zlib and expat are built from Debian's sources
# (scripts/cross-libraries). Release (-O3): some 1.2-1.3 times as fast as MinSizeRel on a large
# cellar for a tenth more bytes.
web: packages
	@scripts/ensure-packages $(WEB_PACKAGES)
	@scripts/cross-libraries web $(WEB_BUILD)/libraries
	@NODE_PATH=/usr/share/nodejs emcmake $(CONFIGURE) -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCSV2VINOREL_LIBRARIES=$(abspath $(WEB_BUILD)/libraries/prefix) > /dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@ls -l $(WEB_BUILD)/web/csv2vinorel.html $(WEB_BUILD)/web/hosted/

# The page in headless Chromium against build/'s command line, checked by axe-core; make-cellar
# comes from the bench build.
web-test: web build
	@scripts/ensure-packages $(WEB_TEST_PACKAGES)
	@scripts/ensure-npm-package $(WEB_BUILD)/npm $(AXE_CORE)
	@$(CONFIGURE) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCSV2VINOREL_BENCH=ON \
	  -DCSV2VINOREL_TESTS=OFF > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target make-cellar
	scripts/web-test $(WEB_BUILD) $(BUILD)/bin/csv2vinorel-cli $(BENCH_BUILD)/bin/make-cellar

# The page against the native command line at 32,767 bottles, each way: time and memory.
web-bench: web
	@scripts/ensure-packages $(WEB_TEST_PACKAGES) time
	@$(CONFIGURE) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCSV2VINOREL_BENCH=ON \
	  -DCSV2VINOREL_TESTS=OFF > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target make-cellar csv2vinorel-cli
	scripts/web-bench $(WEB_BUILD) $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(CLANG_BUILD) $(RELEASE_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)
