#!/usr/bin/env python3
"""Prints "x y" of a chart point from the spots the last painted chart wrote
(QM_TEST_CHART_POINTS): the largest bar or slice, or the one with the given label. Prints
nothing while the file is missing or holds another chart.

usage: chart-spot.py SPOTS TITLE largest|LABEL"""
import sys


def main():
    path, title, wanted = sys.argv[1:4]
    try:
        with open(path, encoding="utf-8") as spots_file:
            lines = spots_file.read().splitlines()
    except OSError:
        return 0
    if not lines or not lines[0].startswith("CHART\t" + title):
        return 0
    spots = [line.split("\t", 5) for line in lines[1:]]
    if wanted == "largest":
        spots = [s for s in spots if not s[5].endswith("All others")]
        chosen = max(spots, key=lambda s: int(s[4]), default=None)
    else:
        chosen = next((s for s in spots if s[5] == wanted), None)
    if chosen:
        print(chosen[2], chosen[3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
