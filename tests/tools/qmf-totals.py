#!/usr/bin/env python3
"""Reads a saved scan (.qmf) with nothing but the Python standard library and prints
   files N, folders M, bytes B
where files are the file records, folders the folder records below the top records
(drives and folder roots) and bytes the sum of the files' sizes. It checks what a reader
must check (magic numbers, header kind, format, body CRC-32, the header's file count) and
exits with 1 and a line on standard error when the file fails one of them.

Imported as a module, read_scan(path) gives the same totals, the root record's name and, per
top record, its path, its files as (path below the top record, size) and its folders' paths
below it, names as the raw bytes the file holds.

It is written apart from the programs' own reader so that a fault shared by their writer
and reader cannot hide: the tests compare its totals with the disk's and the programs'."""
import struct
import sys
import zlib

END_MARKER_MASK, END_MARKER = 0x67, 0x63
ROOT, DRIVE, FOLDER, FILE, FOLDER_ROOT, COMPRESSED_FILE = 1, 2, 3, 4, 5, 6


class Reader:
    def __init__(self, data, fmt):
        self.data, self.pos, self.fmt = data, 0, fmt
        self.files = self.folders = self.bytes = 0
        self.root_name = b""
        self.tops = []      # [top record's path, [(path below it, size)...], [folder path...]]
        self.folder = []    # names from the top record down to the record being read

    def take(self, count):
        if self.pos + count > len(self.data):
            raise ValueError("the tree stream ends inside a record")
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def unsigned(self, width):
        return int.from_bytes(self.take(width), "little")

    def signed64(self):
        return struct.unpack("<q", self.take(8))[0]

    def string(self):
        length = self.unsigned(1)
        if length == 127:
            length = self.unsigned(2)
        return self.take(length)

    def sized(self, flags):
        width = {0x20: 1, 0x40: 2, 0x60: 3}.get(flags & 0x60)
        return self.signed64() if width is None else self.unsigned(width)

    def item_part(self, flags):
        self.take(3 * 8)                                   # creation, access, write dates
        self.take(4 if self.fmt in (1, 8) else 1)          # attributes
        if self.fmt >= 6:
            width = {0x08: 1, 0x10: 2, 0x18: 3}.get(flags & 0x18)
            self.take(8 if width is None else width)       # owner index

    def folder_part(self, flags):
        self.take(1)                                       # complete
        self.item_part(flags)
        while True:
            child = self.unsigned(1)
            kind = child & 0x07
            if child & END_MARKER_MASK == END_MARKER or kind in (0, 7):
                return
            self.record(child, kind)

    def record(self, flags, kind):
        name = self.string()
        if kind in (FILE, COMPRESSED_FILE):
            if kind == COMPRESSED_FILE:
                self.sized(flags)                          # compressed size
            size = self.sized(flags)
            self.bytes += size
            self.files += 1
            self.item_part(flags)
            if self.tops:
                self.tops[-1][1].append((b"/".join(self.folder[1:] + [name]), size))
            return
        path = name
        if kind == DRIVE:
            self.take(1 + 8 + 8)                           # letter, free and total space
        elif kind == FOLDER_ROOT:
            path = self.string()                           # full path
        elif kind == FOLDER:
            self.folders += 1
            if self.tops:
                self.tops[-1][2].append(b"/".join(self.folder[1:] + [name]))
        if kind in (DRIVE, FOLDER_ROOT) and self.fmt >= 7:
            self.take(4)                                   # cluster size
        if kind in (DRIVE, FOLDER_ROOT) and not self.folder:
            self.tops.append([path, [], []])
        self.folder.append(name)
        self.folder_part(flags)
        self.folder.pop()


class ScanError(Exception):
    pass


def read_scan(path):
    """The file's Reader once its tree has been read and checked; ScanError when it fails."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 128:
        raise ScanError("too short for a header")
    magic1, magic2 = struct.unpack_from("<II", data, 0)
    if (magic1, magic2) != (154344, 989812):
        raise ScanError("not a saved scan (magic numbers)")
    compressed = struct.unpack_from("<I", data, 32)[0] == 4532
    kind, fmt = struct.unpack_from("<ii", data, 58)
    if kind != 3 or not 6 <= fmt <= 8:
        raise ScanError("header kind %d, format %d: not read here" % (kind, fmt))
    crc, count = struct.unpack_from("<Iq", data, 74)
    if zlib.crc32(data[128:]) != crc:
        raise ScanError("body CRC-32 differs")
    body = data[128:]
    if compressed:
        inflater = zlib.decompressobj()
        tree = inflater.decompress(body)
        if not inflater.eof:
            raise ScanError("the tree stream is cut short")
    else:
        tree = body
    reader = Reader(tree, fmt)
    flags = reader.unsigned(1)
    if flags & 0x07 != ROOT:
        raise ScanError("the first record is no root")
    reader.root_name = reader.string()
    reader.signed64()                                      # file count (a report run's is 100000)
    reader.folder_part(flags)
    if reader.files != count:
        raise ScanError("%d file records, the header says %d" % (reader.files, count))
    return reader


def main(path):
    reader = read_scan(path)
    print("files %d, folders %d, bytes %d" % (reader.files, reader.folders, reader.bytes))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: qmf-totals.py FILE.qmf")
    try:
        main(sys.argv[1])
    except (OSError, ValueError, zlib.error, ScanError) as error:
        sys.exit(str(error))
