#!/usr/bin/env python3
"""Checks the rows the file listers of the program check dumped (QM_TEST_LISTER_ROWS) against
answers found without the program: the files on disk, their sizes, fdupes' groups of equal
content, md5 and zlib's CRC-32.

Usage: lister-check.py DUMP TREE
       lister-check.py sizes DUMP TREE


The dump holds one record per closed lister, in the order they closed: all files (/F), top
100, size zero, duplicates by content, a search for "*.txt" between 100 and 1000 bytes, and all
files with both checksums. Fields end with NUL: "LISTER", mode, row count, then per row path,
size, MD5, CRC-32, duplicate group.

With "sizes" the dump holds two searches by size, "less than 1 KB" and "between 100 and 1024
KB", whose files must be those that find -size counts with the same bounds in bytes.
"""
import fnmatch
import hashlib
import os
import subprocess
import sys
import zlib


def read_records(path):
    fields = open(path, "rb").read().split(b"\0")
    if fields and fields[-1] == b"":
        fields.pop()
    records, at = [], 0
    while at < len(fields):
        if fields[at] != b"LISTER":
            sys.exit(f"dump: field {at} is {fields[at]!r}, not the start of a record")
        mode, count = int(fields[at + 1]), int(fields[at + 2])
        at += 3
        rows = []
        for _ in range(count):
            path, size, md5, crc, group = fields[at:at + 5]
            rows.append({"path": path, "size": int(size), "md5": md5.decode(), "crc": crc.decode(),
                         "group": int(group) if group else None})
            at += 5
        records.append((mode, rows))
    return records


def files_below(tree):
    """Every regular file below tree, as find -type f sees them: path bytes -> size."""
    out = subprocess.run(["find", tree, "-type", "f", "-printf", "%p\\0%s\\0"], check=True,
                         capture_output=True).stdout.split(b"\0")
    return {out[i]: int(out[i + 1]) for i in range(0, len(out) - 1, 2)}


def fdupes_groups(tree):
    out = subprocess.run(["fdupes", "-rnH", tree], check=True, capture_output=True).stdout
    # Groups are separated by an empty line; a name may itself hold a newline, so lines are
    # joined back until they name a file.
    groups, group, pending = [], set(), b""
    for line in out.split(b"\n"):
        if pending:
            line, pending = pending + b"\n" + line, b""
        if line == b"":
            if group:
                groups.append(frozenset(group))
            group = set()
        elif os.path.isfile(line):
            group.add(line)
        else:
            pending = line
    if group:
        groups.append(frozenset(group))
    return set(groups)


def show(paths):
    return "\n  ".join(repr(p) for p in sorted(paths)[:10])


failures = []


def expect_same(what, listed, wanted):
    if listed != wanted:
        failures.append(f"{what}: listed but not expected:\n  {show(listed - wanted)}\n"
                        f"  expected but not listed:\n  {show(wanted - listed)}")


def check_sizes(what, rows, disk):
    for row in rows:
        if disk.get(row["path"]) != row["size"]:
            failures.append(f"{what}: {row['path']!r} listed with {row['size']} bytes, "
                            f"find says {disk.get(row['path'])}")


def main():
    dump, tree = sys.argv[1], os.fsencode(sys.argv[2])
    records = read_records(dump)
    modes = [mode for mode, _ in records]
    if modes != [0, 100, 500, 610, 300, 0]:
        sys.exit(f"the listers dumped the modes {modes}, expected [0, 100, 500, 610, 300, 0]")
    disk = files_below(tree)
    everything, top, zero, dups, search, hashed = (rows for _, rows in records)

    for what, rows in (("all files", everything), ("hashed files", hashed)):
        expect_same(what, {r["path"] for r in rows}, set(disk))
        check_sizes(what, rows, disk)

    # Ties at the hundredth size may pick any of the tied files: the sizes must be the 100
    # biggest, and each listed file must have its size.
    check_sizes("top 100", top, disk)
    biggest = sorted(disk.values(), reverse=True)[:100]
    if sorted((r["size"] for r in top), reverse=True) != biggest:
        failures.append(f"top 100: sizes {sorted((r['size'] for r in top), reverse=True)[:5]}... "
                        f"expected {biggest[:5]}...")
    if len({r["path"] for r in top}) != len(top):
        failures.append("top 100: a file is listed twice")

    expect_same("size zero", {r["path"] for r in zero}, {p for p, s in disk.items() if s == 0})

    groups = {}
    for row in dups:
        if row["group"] is None:
            failures.append(f"duplicates: {row['path']!r} has no group")
        groups.setdefault(row["group"], set()).add(row["path"])
    listed_groups = {frozenset(g) for g in groups.values()}
    wanted_groups = fdupes_groups(tree)
    if listed_groups != wanted_groups:
        failures.append(f"duplicates: groups {sorted(map(sorted, listed_groups))} "
                        f"but fdupes finds {sorted(map(sorted, wanted_groups))}")

    found = subprocess.run(["find", tree, "-type", "f", "-iname", "*.txt", "-size", "+100c", "-size", "-1000c",
                            "-print0"], check=True, capture_output=True).stdout.split(b"\0")
    expect_same("search *.txt, 100 to 1000 bytes", {r["path"] for r in search}, {p for p in found if p})

    for row in hashed:
        content = open(row["path"], "rb").read()
        md5 = hashlib.md5(content).hexdigest().upper()
        crc = zlib.crc32(content)
        crc_text = f"{crc:08X}"  # an empty file's CRC of 0 reads 00000000
        if (row["md5"], row["crc"]) != (md5, crc_text):
            failures.append(f"checksums of {row['path']!r}: listed {row['md5']} {row['crc']}, "
                            f"md5sum and zlib say {md5} {crc_text}")

    for failure in failures[:20]:
        print(failure)
    if failures:
        sys.exit(1)
    print(f"listers agree: {len(everything)} files, top {len(top)}, {len(zero)} of size zero, "
          f"{len(listed_groups)} duplicate groups, {len(search)} found, {len(hashed)} hashed")


def find_files(tree, *tests):
    out = subprocess.run(["find", tree, "-type", "f", *tests, "-print0"], check=True,
                         capture_output=True).stdout.split(b"\0")
    return {p for p in out if p}


def sizes_main():
    dump, tree = sys.argv[2], os.fsencode(sys.argv[3])
    records = read_records(dump)
    if [mode for mode, _ in records] != [300, 300]:
        sys.exit(f"the listers dumped the modes {[mode for mode, _ in records]}, expected [300, 300]")
    (_, below), (_, between) = records
    # Both bounds of "between" belong to it: 102,400 to 1,048,576 bytes.
    for what, rows, tests in (("less than 1 KB", below, ["-size", "-1024c"]),
                              ("between 100 and 1024 KB", between, ["-size", "+102399c", "-size", "-1048577c"])):
        wanted = find_files(tree, *tests)
        expect_same(what, {r["path"] for r in rows}, wanted)
        if len(rows) != len(wanted):
            failures.append(f"{what}: {len(rows)} rows, find counts {len(wanted)}")
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print(f"searches agree with find: {len(below)} below 1 KB, {len(between)} between 100 and 1024 KB")


if sys.argv[1] == "sizes":
    sizes_main()
else:
    main()
