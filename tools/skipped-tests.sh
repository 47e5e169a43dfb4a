#!/bin/sh
# After ctest: one line for each test that skipped, with the reason it gave, read from ctest's
# JUnit file; "every test ran" when none did.
#
#   skipped-tests.sh CTEST_JUNIT_XML
set -u
[ -f "$1" ] || { echo "make test: no test results in $1"; exit 0; }
awk '
  function unescape(s) { gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s); return s }
  /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); skipped = index($0, "status=\"notrun\"") > 0; reason = ""; want_next = 0; next }
  /<skipped/ { skipped = 1; next }
  skipped && reason == "" {
    line = unescape($0); sub(/^[ \t]*<system-out>/, "", line)
    if (want_next && line !~ /^[ \t]*$/) { reason = line; next }
    # A script names itself and says "skipped"; GoogleTest prints "...: Skipped" and then the reason.
    if (line ~ /: [Ss]kipped$/) { want_next = 1; next }
    if (line ~ /skipped/ && line !~ /^\[  SKIPPED \]/) reason = line
  }
  /<\/testcase>/ {
    if (skipped) {
      if (index(reason, name ":") == 1) reason = substr(reason, length(name) + 2)
      sub(/^[ \t]*skipped[:,]?[ \t]*/, "", reason)
      n++; printf "make test: SKIPPED %s: %s\n", name, (reason == "" ? "(no reason given)" : reason)
    }
    skipped = 0
  }
  END { if (n == 0) print "make test: every test ran"; else printf "make test: %d test(s) skipped, see above\n", n }
' "$1"
