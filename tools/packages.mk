# The Debian packages the build and each kind of test need, one named list a line (no line
# continuations: tools/install-deps.sh --list reads this file with sed, the Makefile includes it).
BUILD_PACKAGES := build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libxml2-dev libbenchmark-dev libfftw3-dev console-data gzip libboost-math-dev
# The window check: a virtual X display and a typist; the results CSVs read back in Python.
TEST_PACKAGES := xvfb xdotool python3-numpy python3-pandas python3-scipy python3-statsmodels
# The page: Debian's emscripten (which brings python3 for serve-web), chromium and node for its
# browser check.
WEB_PACKAGES := emscripten chromium nodejs
# npm, for the browser check's puppeteer-core, when the node on PATH has none of its own.
NPM_PACKAGES := npm
FUZZ_PACKAGES := clang libclang-rt-dev
