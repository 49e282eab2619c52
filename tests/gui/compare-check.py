#!/usr/bin/env python3
"""Checks what the compare window dumped (QM_TEST_COMPARE_ROWS) against rsync's itemized
changes between the two states of the folder:
  * every file node, and every folder only one side holds, has the status rsync implies:
    "*deleting" Removed, "+++++++++" Added, any other change Changed, no line Not Changed;
  * every row the list showed has its status's colour (Removed red, Added green, Changed blue,
    Not Changed the skin's text colour), and the rows hold every status;
  * each view kept its own column set and sort key.
Usage: compare-check.py DUMP RSYNC_OUTPUT TREE"""
import sys

REMOVED, ADDED, CHANGED, NOT_CHANGED = 0, 1, 2, 3
COLOURS = {REMOVED: "#ff0000", ADDED: "#008000", CHANGED: "#0000ff", NOT_CHANGED: "default"}
VIEWS = {0: ("200,225,201,301,226", 450), 1: ("200,225,215,315,201", 400)}


def records(data):
    fields = data.split(b"\0")
    i = 0
    sizes = {b"NODE": 3, b"ROW": 3, b"VIEW": 3}
    while i < len(fields) and fields[i]:
        kind = fields[i]
        if kind == b"LISTER":
            count = int(fields[i + 2])
            i += 3 + 2 * count
            continue
        yield kind, fields[i + 1:i + 1 + sizes[kind]]
        i += 1 + sizes[kind]


def expected_from_rsync(lines):
    expected = {}
    for line in lines:
        line = line.rstrip("\n")
        if line.startswith("*deleting"):
            expected[line[len("*deleting"):].strip()] = REMOVED
            continue
        flags, name = line[:11], line[12:]
        if name in ("./", ""):
            continue
        if "+++++++++" in flags:
            expected[name] = ADDED
        elif flags[1] == "f":
            expected[name] = CHANGED
    return expected


def main():
    dump_path, rsync_path, tree = sys.argv[1:4]
    dump = open(dump_path, "rb").read()
    expected = expected_from_rsync(open(rsync_path, encoding="utf-8", errors="surrogateescape"))
    prefix = tree.rstrip("/") + "/"
    nodes, rows, views = {}, [], {}
    for kind, f in records(dump):
        if kind == b"NODE":
            path = f[2].decode("utf-8", "surrogateescape")
            if path.startswith(prefix):
                nodes[path[len(prefix):]] = (f[0].decode(), int(f[1]))
        elif kind == b"ROW":
            rows.append((int(f[0]), f[1].decode(), f[2].decode("utf-8", "surrogateescape")))
        elif kind == b"VIEW":
            views[int(f[0])] = (f[2].decode(), int(f[1]))
    errors = []
    if not nodes:
        errors.append("the dump holds no node of %s" % tree)
    for path, (kind, status) in sorted(nodes.items()):
        want = expected.get(path)
        if kind == "D" and want is None:
            continue  # a folder both sides hold: its own date is not what rsync is asked about
        want = NOT_CHANGED if want is None else want
        if status != want:
            errors.append("%s: status %d, rsync says %d" % (path, status, want))
    for path in expected:
        if path not in nodes:
            errors.append("rsync lists %s, the compare has no node for it" % path)
    statuses = set()
    for status, colour, path in rows:
        statuses.add(status)
        if colour != COLOURS[status]:
            errors.append("row %s: status %d shown in %s" % (path, status, colour))
    if statuses != set(COLOURS):
        errors.append("the list showed the statuses %s, not all four" % sorted(statuses))
    for view, (ids, key) in VIEWS.items():
        got = views.get(view)
        if not got or not got[0].startswith(ids) or got[1] != key:
            errors.append("view %d kept %s, expected columns %s... and sort key %d" % (view, got, ids, key))
    for error in errors:
        print(error)
    print("%d nodes, %d rows, %d rsync changes checked" % (len(nodes), len(rows), len(expected)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
