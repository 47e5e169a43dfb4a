#!/usr/bin/env python3
"""Plants simple faults in the graph, analysis and results code, one at a time, and tells how
many of them the test binary catches.

Run by hand from the top of a checkout (not part of `make test`):

    tools/mutation_sweep.py [--seed 1] [--count 100] [--build build-sweep] [--timeout 300]

The faults
    flip   a comparison negated:         a < b  ->  a >= b,   a == b  ->  a != b
    bound  a bound off by one:           a < b  ->  a <= b,   a >= b  ->  a > b
    guard  a guard dropped:              if (c) return x;  ->  if (false) return x;
           (also `if (c)` with the return or throw on the next line)
    logic  && and || swapped

How the sites are chosen
    Every line of src/graph, src/analysis and src/results (.cpp and .hpp, in path order) is read
    with its comment cut off and its string and character literals blanked; a comparison is an
    operator with a space on each side (templates and shifts are not), a guard an `if` whose
    statement is a return or throw. Each possible fault gets a key made of its kind, the line's
    text with the spacing taken out, which occurrence on the line it is, and how many lines of
    the same text came before it. Line numbers and file names take no part, so a refactor that
    moves a line, or the line to another file of these folders, leaves its key as it is; only
    lines whose text changes drop out or come in. The faults of each kind are ranked by
    SHA-256 of "seed|key" and taken from the top, in fixed shares (flip 30, bound 30, guard 20,
    logic 20 of 100), so the same seed picks comparable sites after a refactor. A fault that does
    not build is left out and the next in rank taken in its place, and the sweep says so.

Each fault is written into its file, the build directory rebuilt incrementally (-j4), and the
test binary run strict (TRACEVUE_STRICT=1), in four shards at once, each stopping at its first
failure; a failure or a run past the timeout counts as caught. The file is put back byte for byte
after each fault, also when the sweep is stopped, and the build is left clean at the end.
"""
import argparse
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

FOLDERS = ("src/graph", "src/analysis", "src/results")
SHARES = {"flip": 0.30, "bound": 0.30, "guard": 0.20, "logic": 0.20}
NEGATED = {"<": ">=", "<=": ">", ">": "<=", ">=": "<", "==": "!=", "!=": "=="}
OFF_BY_ONE = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
COMPARISON = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
LOGIC = re.compile(r"(?<=\s)(&&|\|\|)(?=\s)")
GUARD_IF = re.compile(r"^\s*(?:\}\s*else\s+)?if\s*\(")
GUARD_BODY = re.compile(r"^\s*(return\b|throw\b)")


@dataclass
class Fault:
    kind: str
    path: Path
    line: int  # 0-based
    start: int  # column span replaced in the line
    end: int
    replacement: str
    key: str

    def describe(self, root):
        return f"{self.path.relative_to(root)}:{self.line + 1}:{self.start + 1} {self.kind}"


def code_part(line):
    """The line with its literals blanked and its comment cut, same length up to the cut."""
    out = []
    i, quote = 0, None
    while i < len(line):
        ch = line[i]
        if quote:
            if ch == "\\":
                out.append("  ")
                i += 2
                continue
            out.append(ch if ch == quote else " ")
            if ch == quote:
                quote = None
        elif ch in "\"'":
            quote = ch
            out.append(ch)
        elif line.startswith("//", i):
            break
        else:
            out.append(ch)
        i += 1
    return "".join(out)[: len(line)]


def closing_paren(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def faults_of_file(path, seen):
    lines = path.read_text(encoding="utf-8", errors="surrogateescape").split("\n")
    faults = []
    for n, line in enumerate(lines):
        code = code_part(line)
        if code.lstrip().startswith("#"):
            continue
        text = " ".join(code.split())
        if not text:
            continue
        seen[text] = seen.get(text, 0) + 1
        base = f"{text}|{seen[text]}"
        for occ, m in enumerate(COMPARISON.finditer(code)):
            op = m.group(1)
            faults.append(Fault("flip", path, n, m.start(), m.end(), NEGATED[op], f"flip|{occ}|{base}"))
            if op in OFF_BY_ONE:
                faults.append(Fault("bound", path, n, m.start(), m.end(), OFF_BY_ONE[op], f"bound|{occ}|{base}"))
        for occ, m in enumerate(LOGIC.finditer(code)):
            other = "||" if m.group(1) == "&&" else "&&"
            faults.append(Fault("logic", path, n, m.start(), m.end(), other, f"logic|{occ}|{base}"))
        g = GUARD_IF.match(code)
        if g:
            open_at = g.end() - 1
            close = closing_paren(code, open_at)
            if close > 0:
                rest = code[close + 1 :]
                following = code_part(lines[n + 1]) if n + 1 < len(lines) else ""
                if GUARD_BODY.match(rest) or (not rest.strip() and GUARD_BODY.match(following)):
                    faults.append(Fault("guard", path, n, open_at, close + 1, "(false)", f"guard|0|{base}"))
    return faults


def all_faults(root):
    seen = {}
    faults = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".hpp"):
                faults.extend(faults_of_file(path, seen))
    return faults


def ranked(faults, seed):
    by_kind = {k: [] for k in SHARES}
    for f in faults:
        by_kind[f.kind].append(f)
    for k in by_kind:
        by_kind[k].sort(key=lambda f: hashlib.sha256(f"{seed}|{f.key}".encode()).hexdigest())
    return by_kind


def shares(count):
    quota = {k: int(round(count * s)) for k, s in SHARES.items()}
    quota["flip"] += count - sum(quota.values())
    return quota


class Planted:
    """One fault written into its file; the file goes back byte for byte on leaving."""

    def __init__(self, fault):
        self.fault = fault
        self.original = fault.path.read_bytes()

    def __enter__(self):
        text = self.original.decode("utf-8", errors="surrogateescape")
        lines = text.split("\n")
        f = self.fault
        line = lines[f.line]
        lines[f.line] = line[: f.start] + f.replacement + line[f.end :]
        f.path.write_bytes("\n".join(lines).encode("utf-8", errors="surrogateescape"))
        return self

    def __exit__(self, *exc):
        self.fault.path.write_bytes(self.original)
        return False


def configure(root, build):
    if not (build / "CMakeCache.txt").exists():
        # No debug information and lld where there is one: a fault's rebuild is mostly the links.
        args = ["cmake", "-S", str(root), "-B", str(build), "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG", "-DTRACEVUE_WERROR=OFF"]
        if shutil.which("ld.lld"):
            args.append("-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld")
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def rebuild(build, jobs):
    r = subprocess.run(["cmake", "--build", str(build), "-j", str(jobs), "--target", "tracevue_tests"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return r.returncode == 0


def default_signals():
    # The tests end children with SIGTERM, SIGHUP and SIGINT; under nohup or `&` some of them come
    # ignored, and an ignored signal stays ignored in the tests' children.
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(sig, signal.SIG_DFL)


def run_tests(build, shards, timeout):
    """'pass', 'fail' or 'timeout' for the whole test binary, in shards at once."""
    binary = build / "tracevue_tests"
    procs = []
    for i in range(shards):
        env = dict(os.environ, TRACEVUE_STRICT="1", GTEST_TOTAL_SHARDS=str(shards), GTEST_SHARD_INDEX=str(i))
        with open(build / f"sweep-shard-{i}.log", "wb") as log:
            procs.append(subprocess.Popen([str(binary), "--gtest_fail_fast", "--gtest_brief=1"], cwd=build, env=env,
                                          stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                                          preexec_fn=default_signals))
    deadline = time.monotonic() + timeout
    verdict = "pass"
    try:
        while any(p.poll() is None for p in procs):
            if any(p.poll() not in (None, 0) for p in procs):
                verdict = "fail"
                break
            if time.monotonic() > deadline:
                verdict = "timeout"
                break
            time.sleep(0.1)
        else:
            if any(p.returncode != 0 for p in procs):
                verdict = "fail"
    finally:
        for p in procs:
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
    return verdict


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", default="1")
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--build", default="build-sweep", help="build directory (made if missing)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--shards", type=int, default=4)
    ap.add_argument("--timeout", type=float, default=0, help="seconds per test run (default: 4x the clean run)")
    ap.add_argument("--list", action="store_true", help="only print the chosen sites")
    args = ap.parse_args()

    root = Path.cwd()
    if not all((root / f).is_dir() for f in FOLDERS):
        sys.exit("run from the top of a checkout")
    build = (root / args.build).resolve()
    by_kind = ranked(all_faults(root), args.seed)
    quota = shares(args.count)

    if args.list:
        for kind, n in quota.items():
            for f in by_kind[kind][:n]:
                print(f.describe(root))
        return 0

    # SIGTERM leaves through the same `finally` as Ctrl-C, so no fault stays in a file; Ctrl-C
    # works even when the sweep was started in the background, where SIGINT comes ignored.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    configure(root, build)
    if not rebuild(build, args.jobs):
        sys.exit("the clean tree does not build")
    start = time.monotonic()
    if run_tests(build, args.shards, 3600) != "pass":
        for log in sorted(build.glob("sweep-shard-*.log")):
            for line in log.read_text(errors="replace").splitlines():
                if "FAILED" in line or "Failure" in line:
                    print(f"{log.name}: {line}")
        sys.exit("the clean tree fails its tests")
    clean_seconds = time.monotonic() - start
    timeout = args.timeout or max(60.0, 4 * clean_seconds)
    print(f"clean run {clean_seconds:.0f} s; timeout per run {timeout:.0f} s", flush=True)

    caught = tried = unbuilt = timeouts = 0
    missed = []
    try:
        for kind, n in quota.items():
            done = 0
            for f in by_kind[kind]:
                if done == n:
                    break
                with Planted(f):
                    built = rebuild(build, args.jobs)
                    verdict = run_tests(build, args.shards, timeout) if built else None
                if not built:
                    unbuilt += 1
                    print(f"  (does not build, next in rank) {f.describe(root)}", flush=True)
                    continue
                done += 1
                tried += 1
                if verdict == "pass":
                    missed.append(f)
                else:
                    caught += 1
                    timeouts += verdict == "timeout"
                print(f"{tried:3d} {'caught' if verdict != 'pass' else 'MISSED'}"
                      f"{' (timeout)' if verdict == 'timeout' else ''} {f.describe(root)}", flush=True)
    except KeyboardInterrupt:
        print("stopped", flush=True)
    finally:
        rebuild(build, args.jobs)  # the build directory back to the clean tree

    print(f"\n{caught}/{tried} planted faults caught ({timeouts} by timeout; {unbuilt} sites did not build)")
    for f in missed:
        line = f.path.read_text(encoding="utf-8", errors="surrogateescape").split("\n")[f.line]
        print(f"  missed {f.describe(root)}: {line.strip()}  [{line[f.start:f.end]} -> {f.replacement}]")
    return 0


if __name__ == "__main__":
    sys.exit(main())
