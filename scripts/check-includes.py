#!/usr/bin/env python3
"""Fails when the #include lines of the tree break its layering.

- No circle: a header and the source of the same name are one node; every
  strongly connected component of more than one node is listed with one of
  its circles.
- Layers, from the bottom: platform/, data/, shell/, rules/, masters/,
  links/ and billwise/, document/, the areas (sales/, purchase/, orders/,
  trading/, vouchers/, stores/, stock/, production/, books/, printing/, tax/,
  excise/, admin/), app/, desktop/. A file includes its own folder and the
  layers below it, never a layer above, nor a sibling of its own layer: an
  area includes no other area except a pair listed in ALLOWED_PAIRS. What two
  areas share moves down into document/, masters/ or rules/, or is bound at
  start-up by app/. tests/ and bench/ may include anything.
- A file of a units library (kv_units in the CMakeLists, with the header of
  the same name) includes no header of a windows library (kv_windows) and
  none of the form, control or box headers of platform/ui/: the units show
  no box and touch no form. Constants.h, LineColumns.h and Error.h hold no
  window.
- Nor does a units file call a function that shows a box (BOX_CALLS): what a
  unit has to tell goes to the Tell its caller gives (shell/Notices.h).

Usage: check-includes.py [source folder]  (default: the folder above this script)
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# Each top folder's layer, lowest first; folders of one layer are siblings.
LAYERS = [
    ("platform",),
    ("data",),
    ("shell",),
    ("rules",),
    ("masters",),
    ("links", "billwise"),
    ("document",),
    ("sales", "purchase", "orders", "trading", "vouchers", "stores", "stock", "production", "books", "printing",
     "tax", "excise", "admin"),
    ("app",),
    ("desktop",),
]
LAYER_OF = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
UNLAYERED = ("tests", "bench")

# The only includes allowed between two sibling folders, each with its reason.
# None today: what two areas share lives in the document core.
ALLOWED_PAIRS = set()

# The platform/ui headers a units file may include: the shared constants, the
# column table of a document's lines, a control's error type and the text
# rules of a caption.
UI_ALLOWED = {"platform/ui/Constants.h", "platform/ui/LineColumns.h", "platform/ui/Error.h",
              "platform/ui/Caption.h"}

CMAKE_CALL = re.compile(r'\b(kv_units|kv_windows|target_sources)\s*\(([^)]*)\)', re.S)

# The functions that show a box: the dialogs' own and the windows' box
# helpers (shell/UnitBoxes.h and the like). A units file that calls one by
# name fails, whatever it includes. A name in a comment or a string is not a call.
BOX_CALLS = re.compile(
    r"\b(MsgBox|InputBox|ShowNotice|ShowLibraryInfoBox|ShowLibraryErrorBox|ShowProcedureErrorBox|"
    r"ShowPrintInfoBox|ShowCopyErrorBox|ShowWarningBox|ShowStepBox\w*|ShowSaveFailure|ShowRefusal\w*)\s*\(")
COMMENT_OR_STRING = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)

# Known circles still to be mended: reported on every run without failing it.
# A circle is known when all its files are in one set below; one more file
# joining it fails the check. Remove an entry once it is mended.
KNOWN_CIRCLES = []


def tracked_files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "*.h", "*.cpp"], check=True,
                             capture_output=True, text=True).stdout
        return [f for f in out.splitlines() if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            for n in names:
                if n.endswith((".h", ".cpp")):
                    files.append(os.path.relpath(os.path.join(folder, n), root))
        return files


def libraries(root, files):
    """The files of the units libraries and of the windows libraries, from the
    CMakeLists beside them: each .cpp with its header of the same name."""
    known = set(files)
    units, windows, kind_of = set(), set(), {}
    for cmake in sorted(f for f in _cmake_files(root)):
        folder = os.path.dirname(cmake)
        with open(os.path.join(root, cmake), encoding="utf-8", errors="replace") as text:
            body = re.sub(r"#.*", "", text.read())
        for call, args in CMAKE_CALL.findall(body):
            words = args.split()
            if not words:
                continue
            target = words[0]
            if call != "target_sources":
                kind_of[target] = call
            kind = kind_of.get(target)
            if kind is None:
                continue
            for w in words[1:]:
                if not w.endswith(".cpp"):
                    continue
                source = os.path.normpath(os.path.join(folder, w))
                into = units if kind == "kv_units" else windows
                for f in (source, source[:-4] + ".h"):
                    if f in known:
                        into.add(f)
    return units, windows


def _cmake_files(root):
    for folder, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d not in ("tests", "bench")]
        if "CMakeLists.txt" in names:
            rel = os.path.relpath(os.path.join(folder, "CMakeLists.txt"), root)
            if rel != "CMakeLists.txt":
                yield rel


def node_of(path):
    return os.path.splitext(path)[0]


def includes(root, files):
    """The tree's own files each file includes, by path from the root."""
    known = set(files)
    found = {}
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
            names = INCLUDE.findall(text.read())
        targets = []
        for name in names:
            beside = os.path.normpath(os.path.join(os.path.dirname(f), name))
            if name in known:
                targets.append(name)
            elif beside in known:
                targets.append(beside)
        found[f] = targets
    return found


def strongly_connected(graph):
    """Tarjan's components, without recursion."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component))
    return components


def one_circle(graph, component):
    """The shortest circle through the component's first node."""
    members = set(component)
    start = component[0]
    came_from = {start: None}
    queue = [start]
    for node in queue:
        for nxt in sorted(graph[node]):
            if nxt == start:
                path = [node]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                return list(reversed(path)) + [start]
            if nxt in members and nxt not in came_from:
                came_from[nxt] = node
                queue.append(nxt)
    return component


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    files = tracked_files(root)
    edges = includes(root, files)
    failures, known = [], []

    for f in sorted(files):
        folder = f.split("/")[0] if "/" in f else ""
        if folder not in LAYER_OF and folder not in UNLAYERED:
            failures.append(f"{f}: the folder {folder or '(top)'}/ has no layer; add it to LAYERS")
    for f, targets in sorted(edges.items()):
        folder = f.split("/")[0]
        if folder not in LAYER_OF:
            continue
        for t in targets:
            other = t.split("/")[0]
            if other == folder or other not in LAYER_OF:
                continue
            if LAYER_OF[other] > LAYER_OF[folder]:
                failures.append(f"{f} includes {t}: {folder}/ may not include {other}/, a layer above it")
            elif LAYER_OF[other] == LAYER_OF[folder] and (folder, other) not in ALLOWED_PAIRS:
                failures.append(f"{f} includes {t}: {folder}/ may not include its sibling {other}/")

    units, windows = libraries(root, files)
    window_headers = {f for f in windows if f.endswith(".h")} - units
    for f in sorted(units):
        shown = [t for t in edges.get(f, ()) if t in window_headers or
                 (t.startswith("platform/ui/") and t not in UI_ALLOWED)]
        for t in shown:
            failures.append(f"{f} includes {t}: a units file shows no box and touches no form")
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
            code = COMMENT_OR_STRING.sub("", text.read())
        for name in sorted({m.group(1) for m in BOX_CALLS.finditer(code)}):
            failures.append(f"{f} calls {name}: a units file shows no box; it tells its caller (shell/Notices.h)")

    graph = {node_of(f): set() for f in files}
    for f, targets in edges.items():
        for t in targets:
            if node_of(t) != node_of(f):
                graph[node_of(f)].add(node_of(t))
    for component in strongly_connected(graph):
        if len(component) > 1:
            line = "circle of " + ", ".join(component) + ": " + " -> ".join(one_circle(graph, component))
            (known if any(set(component) <= k for k in KNOWN_CIRCLES) else failures).append(line)

    for line in known:
        print("known, still to mend: " + line)
    for line in failures:
        print(line)
    if failures:
        print(f"{len(failures)} include problem(s)")
        return 1
    print(f"includes of {len(files)} files: no new circle, layers kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
