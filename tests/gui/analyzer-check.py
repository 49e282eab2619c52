#!/usr/bin/env python3
"""Checks what the analyzer's pages listed (QM_TEST_ANALYZER_ROWS) and the listers opened from
its rows (QM_TEST_LISTER_ROWS) against an independent walk of the same tree.

usage: analyzer-check.py ANALYZER_ROWS LISTER_ROWS TREE"""
import os
import pwd
import sys

FOLDERS, SIZE, DATE, TIME, ATTRIBUTES, EXTENSION, TYPE, OWNER = 0, 1, 2, 3, 4, 5, 6, 9
SEPARATOR, TOTAL = -2, -1

failures = []


def fail(text):
    failures.append(text)


class Fields:
    def __init__(self, data):
        self.items = data.split(b"\0")
        self.at = 0

    def next(self):
        value = self.items[self.at]
        self.at += 1
        return value

    def int(self):
        return int(self.next())

    def done(self):
        return self.at >= len(self.items) - 1


def read_analyzer(path):
    fields = Fields(open(path, "rb").read())
    assert fields.next() == b"ANALYZER", "no analyzer record"
    analysed = fields.next()
    pages = {}
    for _ in range(fields.int()):
        assert fields.next() == b"PAGE"
        kind = fields.int()
        current = fields.next()
        reports = []
        for _ in range(fields.int()):
            assert fields.next() == b"GROUP"
            name = fields.next().decode()
            rows = []
            for _ in range(fields.int()):
                row = {"id": fields.int(), "caption": fields.next().decode()}
                row["figures"] = [fields.int() for _ in range(6)]
                row["detail"] = fields.next()
                rows.append(row)
            sorts = {}
            for _ in range(fields.int()):
                code = fields.int()
                sorts[code] = [int(i) for i in fields.next().split(b",") if i]
            reports.append({"name": name, "rows": rows, "sorts": sorts})
        pages[kind] = {"current": int(current) if current else None, "reports": reports}
    return analysed, pages


def read_listers(path):
    fields = Fields(open(path, "rb").read())
    listers = []
    while not fields.done():
        assert fields.next() == b"LISTER"
        mode = fields.int()
        rows = []
        for _ in range(fields.int()):
            rows.append(fields.next())
            fields.next()  # size
            fields.next()  # MD5
            fields.next()  # CRC-32
            fields.next()  # duplicate group
        listers.append((mode, sorted(rows)))
    return listers


def walk(tree):
    """Every file below tree: (path bytes, name bytes, size, top-level folder or None, uid)."""
    files = []
    stack = [(os.fsencode(tree), None)]
    while stack:
        folder, top = stack.pop()
        with os.scandir(folder) as entries:
            for entry in entries:
                if entry.is_dir(follow_symlinks=False):
                    stack.append((entry.path, top if top is not None else entry.name))
                elif entry.is_file(follow_symlinks=False):
                    st = entry.stat(follow_symlinks=False)
                    files.append((entry.path, entry.name, st.st_size, top, st.st_uid))
    return files


def extension(name):
    """The row a file counts in: from the last dot on, in upper case (".profile" is one too)."""
    text = name.decode("utf-8", "replace")
    dot = text.rfind(".")
    return text[dot:].upper() if dot >= 0 else None


def regular(report):
    return [r for r in report["rows"] if r["id"] not in (SEPARATOR, TOTAL)]


def total_row(report):
    return next((r for r in report["rows"] if r["id"] == TOTAL), None)


def check_counts(what, got, expected):
    if got != expected:
        fail(f"{what}: the window shows {got}, the walk finds {expected}")


def main():
    analyzer_rows, lister_rows, tree = sys.argv[1:4]
    analysed, pages = read_analyzer(analyzer_rows)
    files = walk(tree)
    count, size = len(files), sum(f[2] for f in files)
    check_counts("analysed folder", analysed.rstrip(b"/"), os.fsencode(tree).rstrip(b"/"))
    check_counts("pages", sorted(pages), list(range(10)))

    # TOTAL and separator stay last in every sort; the attributes report has neither.
    for kind, page in pages.items():
        for report in page["reports"]:
            for code, ids in report["sorts"].items():
                if kind == ATTRIBUTES:
                    if SEPARATOR in ids or TOTAL in ids:
                        fail(f"attributes report {report['name']} lists a separator or TOTAL")
                elif ids[-2:] != [SEPARATOR, TOTAL]:
                    fail(f"page {kind} report {report['name']} sort {code} ends with {ids[-2:]}")
            # Every report with a TOTAL counts each file once (the date kinds each once).
            total = total_row(report)
            if kind == FOLDERS or kind == SIZE or kind == EXTENSION or kind == TYPE:
                check_counts(f"page {kind} {report['name']} TOTAL", total["figures"][:2], [count, size])
                check_counts(f"page {kind} {report['name']} rows",
                             [sum(r["figures"][0] for r in regular(report)),
                              sum(r["figures"][1] for r in regular(report))], [count, size])
            elif kind in (DATE, TIME):
                check_counts(f"page {kind} {report['name']} TOTAL", total["figures"], [count, size] * 3)
            elif kind == OWNER:
                check_counts(f"owner {report['name']} TOTAL", total["figures"][:2], [count, size])

    # Folders: the folder's own files, and each subfolder's whole subtree.
    folders = {}
    for _, _, fsize, top, _ in files:
        key = b"." if top is None else top
        c, s = folders.get(key, (0, 0))
        folders[key] = (c + 1, s + fsize)
    for name in os.listdir(os.fsencode(tree)):
        if os.path.isdir(os.path.join(os.fsencode(tree), name)):
            folders.setdefault(name, (0, 0))
    folders.setdefault(b".", (0, 0))
    report = pages[FOLDERS]["reports"][0]
    got = {r["detail"]: tuple(r["figures"][:2]) for r in regular(report)}
    check_counts("folders report", got, folders)

    # Sizes: each row counts the files from its lower bound up to (not including) its upper.
    for report in pages[SIZE]["reports"]:
        for row in regular(report):
            low, high = row["detail"].split(b"-")
            low, high = int(low), (int(high) if high else None)
            inside = [f[2] for f in files if f[2] >= low and (high is None or f[2] < high)]
            check_counts(f"size report {report['name']} row {row['caption']}", row["figures"][:2],
                         [len(inside), sum(inside)])

    # Extensions, upper case; the row of files without one is checked through the rest.
    by_extension = {}
    for _, name, fsize, _, _ in files:
        key = extension(name)
        c, s = by_extension.get(key, (0, 0))
        by_extension[key] = (c + 1, s + fsize)
    report = pages[EXTENSION]["reports"][0]
    named = {r["caption"]: tuple(r["figures"][:2]) for r in regular(report) if r["caption"] in by_extension}
    check_counts("extension report", named, {k: v for k, v in by_extension.items() if k is not None})

    # Attributes: hidden is the files whose name starts with a dot.
    report = pages[ATTRIBUTES]["reports"][0]
    hidden = [f[2] for f in files if f[1].startswith(b".")]
    row = next(r for r in regular(report) if r["detail"] == b"2")
    check_counts("hidden attribute row", row["figures"][:2], [len(hidden), sum(hidden)])

    # Owners by name.
    owners = {}
    for _, _, fsize, _, uid in files:
        key = pwd.getpwuid(uid).pw_name
        c, s = owners.get(key, (0, 0))
        owners[key] = (c + 1, s + fsize)
    report = pages[OWNER]["reports"][0]
    check_counts("owner name report", {r["caption"]: tuple(r["figures"][:2]) for r in regular(report)}, owners)

    # The listers, in the order the driver opened them: from the Extension list TOTAL (every
    # file), the first row and the double-clicked row (the list's current one); from the charts
    # the largest extension bar, "All others" (files of no top-ten extension), the largest bar
    # of the size report shown first and a right click on the largest folder's slice.
    listers = read_listers(lister_rows)
    all_paths = sorted(f[0] for f in files)
    modes = [mode for mode, _ in listers]
    check_counts("lister modes", modes, [0, 2, 2, 2, 9, 2, 0])
    if len(listers) == 7:
        page = pages[EXTENSION]
        rows = regular(page["reports"][0])

        def key_of(row):
            return row["caption"] if row["caption"] in by_extension else None

        def with_extensions(keys):
            return sorted(f[0] for f in files if extension(f[1]) in keys)

        current = next(r for r in rows if r["id"] == page["current"])
        ranked = sorted(by_extension, key=lambda k: by_extension[k][0], reverse=True)
        counts = [by_extension[k][0] for k in ranked]
        if len(ranked) <= 10 or counts[9] == counts[10]:
            fail(f"the tree needs a top ten of extensions apart from the rest: {counts}")
        sizes = []
        for row in regular(pages[SIZE]["reports"][0]):
            low, high = row["detail"].split(b"-")
            low, high = int(low), (int(high) if high else None)
            sizes.append(sorted(f[0] for f in files if f[2] >= low and (high is None or f[2] < high)))
        sizes.sort(key=len, reverse=True)
        if len(sizes) > 1 and len(sizes[0]) == len(sizes[1]):
            fail("the tree's two fullest size rows hold as many files")
        largest_folder = max((k for k in folders if k != b"."), key=lambda k: folders[k][0])
        expected = [
            ("TOTAL", all_paths),
            (f"first row {rows[0]['caption']}", with_extensions({key_of(rows[0])})),
            (f"double-clicked row {current['caption']}", with_extensions({key_of(current)})),
            ("largest extension bar", with_extensions({ranked[0]})),
            ("All others", sorted(f[0] for f in files if extension(f[1]) not in ranked[:10])),
            ("largest size bar", sizes[0]),
            ("largest folder slice", sorted(f[0] for f in files if f[3] == largest_folder)),
        ]
        for (what, paths), (_, listed) in zip(expected, listers):
            check_counts(f"lister of {what}", listed, paths)
            if not paths:
                fail(f"the lister of {what} lists no file")

    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"analyzer: {count} files, {size} bytes; every report and all seven listers agree with the walk")
    return 0


if __name__ == "__main__":
    sys.exit(main())
