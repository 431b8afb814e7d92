#!/usr/bin/env python3
"""The tests that still fail on the database server (tests/server-known-failures.txt).

  server-failures.py ignore LIST CUSTOM BUILD
                                          writes CTest's custom file CUSTOM so the run
                                          over BUILD leaves the listed tests out; prints
                                          their count
  server-failures.py write LIST BUILD PROGRAM OUTPUT
                                          replaces PROGRAM's lines of LIST by the tests
                                          that failed in BUILD's last CTest run (of that
                                          program, its printed output in OUTPUT), each
                                          with its first error; prints their count

The list holds one test a line: its CTest name, a tab, its program and first
error. Lines starting with '#' and blank lines are comments. A parameterised
test's name is kept without the "  # GetParam() = ..." CTest adds to it, which
may hold the path of the checkout.
"""
import os
import re
import subprocess
import sys

HEADER = """\
# Tests that still fail on the database server: scripts/pg-server.sh check
# leaves them out (and says how many), scripts/pg-server.sh known makes this
# list anew from a whole server run. One test a line: its CTest name, a tab,
# its program and first error. Grouped by program and the start of the error.
"""


def listed(path):
    return [name for _, _, name in entries(path)]


def cmake_quoted(text):
    return '"' + re.sub(r'([\\"$])', r"\\\1", text) + '"'


def short(name):
    """A test's name without the parameter CTest appends (a path, at times)."""
    return name.split("  # GetParam()", 1)[0]


def ctest_names(build):
    """Every test CTest knows in BUILD, by its name."""
    out = subprocess.run(["ctest", "--test-dir", build, "-N"], capture_output=True, text=True,
                         check=True).stdout
    return [m.group(1) for m in re.finditer(r"^\s*Test\s+#\d+: (.*)$", out, re.M)]


def ignore(list_path, custom_path, build):
    wanted = set(short(n) for n in listed(list_path))
    names = [n for n in ctest_names(build) if short(n) in wanted]
    with open(custom_path, "w", encoding="utf-8") as f:
        f.write("# Written by scripts/server-failures.py for the server run; removed after it.\n")
        f.write("set(CTEST_CUSTOM_TESTS_IGNORE\n")
        for n in names:
            f.write("  " + cmake_quoted(n) + "\n")
        f.write(")\n")
    print(len(names))


def first_error(lines):
    """The first thing a failed test said went wrong, in a line."""
    for i, line in enumerate(lines):
        if line.rstrip().endswith(": Failure"):
            rest = [l.strip() for l in lines[i + 1:i + 4] if l.strip() and not l.startswith("[")]
            text = " ".join(rest[:2])
            m = re.search(r'C\+\+ exception with description "(.*)" thrown', text)
            return "exception: " + m.group(1) if m else text
    for line in lines:
        if re.search(r"Timeout|SegFault|Subprocess aborted|Child aborted|Exception:", line):
            return line.strip()
    tail = [l.strip() for l in lines if l.strip() and not l.startswith(("[", "Note:", "Test time", "Test "))]
    return tail[-1] if tail else "no output"


def tidy(error):
    """The error in a line, without the test's temporary folder."""
    error = re.sub(r"(/[\w.-]+)*/kestravon-\w+-\w+/", "", error)
    return re.sub(r"\s+", " ", error).strip()[:140]


def cause(row):
    """What groups the list: the program and the start of its error, numbers aside."""
    program, error, _ = row
    return (program, " ".join(re.sub(r"\d+", "N", error).split()[:5]))


def entries(path):
    """The list's (program, error, name) rows."""
    rows = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#") or "\t" not in line:
                    continue
                name, rest = line.split("\t", 1)
                program, _, error = rest.partition(": ")
                rows.append((program, error, short(name)))
    return rows


def output_of(block):
    """What the test printed: its block of the log between "Output:" and "<end of output>"."""
    if "Output:" in block:
        block = block[block.index("Output:") + 2:]
    if "<end of output>" in block:
        block = block[:block.index("<end of output>")]
    return block


def statuses(output):
    """What CTest printed of each test that timed out or crashed, by name."""
    found = {}
    if output and os.path.exists(output):
        with open(output, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = re.match(r"^\s*\d+/\d+ Test\s+#\d+: (.*?) \.*\*\*\*(Timeout|Exception: \S+)", line)
                if m:
                    found[m.group(1).strip()] = m.group(2)
    return found


def failures(build, output=None):
    """The (error, name) of each test that failed in BUILD's last CTest run."""
    tmp = os.path.join(build, "Testing", "Temporary")
    failed = []
    if os.path.exists(os.path.join(tmp, "LastTestsFailed.log")):
        with open(os.path.join(tmp, "LastTestsFailed.log"), encoding="utf-8", errors="replace") as f:
            failed = [l.rstrip("\n").split(":", 1)[1] for l in f if ":" in l]
    # Each test's block in the log: from its "N/M Testing: NAME" line to the next.
    blocks = {}
    with open(os.path.join(tmp, "LastTest.log"), encoding="utf-8", errors="replace") as f:
        name, lines = None, []
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"^\d+/\d+ Testing: (.*)$", line)
            if m:
                name, lines = m.group(1), []
                blocks[name] = lines
            elif line.startswith("End testing:"):
                name = None
            elif name is not None:
                lines.append(line)
    ended = statuses(output)
    rows = []
    for name in failed:
        lines = output_of(blocks.get(name, []))
        status = ended.get(name, "")
        if status == "Timeout":
            error = "timed out"
        elif status:
            error = "crashed (%s) after: %s" % (status.split(": ", 1)[1], first_error(lines))
        else:
            error = first_error(lines)
        rows.append((tidy(error), short(name)))
    return rows


def write(list_path, build, program, output):
    """The program's lines of the list replaced by the failures of BUILD's last run."""
    found = failures(build, output)
    rows = [r for r in entries(list_path) if r[0] != program]
    rows += [(program, error, name) for error, name in found]
    rows.sort(key=lambda r: (cause(r), r[2]))
    with open(list_path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        f.write("# %d tests.\n" % len(rows))
        group = None
        for program_, error, name in rows:
            key = cause((program_, error, name))
            if key != group:
                f.write("\n")
                group = key
            f.write("%s\t%s: %s\n" % (name, program_, error))
    print(len(found))


def main(argv):
    if len(argv) == 5 and argv[1] == "ignore":
        ignore(argv[2], argv[3], argv[4])
    elif len(argv) == 6 and argv[1] == "write":
        write(argv[2], argv[3], argv[4], argv[5])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
