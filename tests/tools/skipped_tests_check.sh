#!/bin/sh
# make test's last lines: each skipped test by name with the reason it printed, from ctest's JUnit
# file; a run without skips says every test ran.
#
#   tests/tools/skipped_tests_check.sh PATH/TO/skipped-tests.sh
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
cat >"$work/skips.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="4" failures="0" disabled="0" skipped="3">
	<testcase name="Menu.Draws" classname="Menu.Draws" time="0.01" status="run">
		<system-out>[ RUN      ] Menu.Draws
a line that mentions skipped items
[       OK ] Menu.Draws (1 ms)
</system-out>
	</testcase>
	<testcase name="web_browser_check" classname="web_browser_check" time="0.005" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out>web_browser_check: skipped: no puppeteer-core (npm ci in /src &amp; co)
</system-out>
	</testcase>
	<testcase name="ReferenceImage.Window" classname="ReferenceImage.Window" time="0.01" status="notrun">
		<skipped message="Regular Expression failed"/>
		<system-out>[ RUN      ] ReferenceImage.Window
/src/tests/scenarios/reference_image_test.cpp:81: Skipped
no xvfb-run &lt;apt-get install xvfb&gt;

[  SKIPPED ] ReferenceImage.Window (0 ms)
</system-out>
	</testcase>
	<testcase name="quiet_check" classname="quiet_check" time="0.005" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out></system-out>
	</testcase>
</testsuite>
XML
cat >"$work/want" <<'TXT'
make test: SKIPPED web_browser_check: no puppeteer-core (npm ci in /src & co)
make test: SKIPPED ReferenceImage.Window: no xvfb-run <apt-get install xvfb>
make test: SKIPPED quiet_check: (no reason given)
make test: 3 test(s) skipped, see above
TXT
sh "$script" "$work/skips.xml" >"$work/got"
cmp -s "$work/want" "$work/got" || { echo "with skips:"; diff "$work/want" "$work/got"; failed=1; }

sed -e '/<testcase name="web/,$d' "$work/skips.xml" >"$work/none.xml" && echo '</testsuite>' >>"$work/none.xml"
[ "$(sh "$script" "$work/none.xml")" = "make test: every test ran" ] || { echo "without skips: $(sh "$script" "$work/none.xml")"; failed=1; }
[ "$(sh "$script" "$work/missing.xml")" = "make test: no test results in $work/missing.xml" ] || { echo "without a file"; failed=1; }
exit $failed
