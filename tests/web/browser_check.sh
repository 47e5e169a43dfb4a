#!/bin/sh
# The page in headless chromium against the headless host (tests/web/browser_check.mjs), when the
# page is built and chromium, node and puppeteer-core are there; otherwise exits 77 (skipped),
# unless TRACEVUE_WEB_REQUIRED=1 (CI), where anything missing fails the test.
#
#   tests/web/browser_check.sh PAGE_DIR PATH/TO/tracevue
set -u
page=$1 bin=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
skip() {
  echo "web_browser_check: skipped: $*"
  [ "${TRACEVUE_WEB_REQUIRED:-0}" = 1 ] && { echo "web_browser_check: TRACEVUE_WEB_REQUIRED=1, so that fails" >&2; exit 1; }
  exit 77
}
command -v node >/dev/null 2>&1 || skip "no node"
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || skip "no chromium (apt-get install chromium)"
[ -d "$root/node_modules/puppeteer-core" ] || skip "no puppeteer-core (npm ci in $root)"
[ -f "$page/index.html" ] && [ -f "$page/index.js" ] && [ -f "$page/index.wasm" ] || skip "the page is not built (make web)"
exec node "$root/tests/web/browser_check.mjs" "$page" "$bin" "$(dirname "$bin")/web-check"
