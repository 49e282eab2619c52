#!/usr/bin/env python3
"""Judges what the viewer's program check left behind:
  viewer-check.py commands COMMANDS
      the commands the viewer's main window offered (QM_TEST_COMMANDS): Load and Save are
      there, and no file operation and no exploration command is, by name or by key;
  viewer-check.py saved FILE TREE...
      the file saved with "All Loaded Items", read by the independent reader: one root record
      named as the loaded explorations' root, holding exactly one top record per TREE (the
      scans as they were loaded), each with exactly that folder's files, sizes and folders;
  viewer-check.py settings BEFORE AFTER
      the current user's settings file before and after the viewer ran: every key but the
      viewer's own is unchanged, and the viewer did write its own.
Prints what differs and exits with 1 when anything does."""
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Commands that change files, open them or reach the disk and network, and commands that
# explore: none of them may be offered.
FILE_OPERATIONS = {"ActionOpen", "ActionDelete", "ActionRename", "ActionProperties", "ActionCut",
                   "ActionCopy", "ActionPaste", "ActionPaste2", "ActionCompress", "ActionCalculate",
                   "ActionMap", "ActionDisconnect", "ActionViewMap",
                   "DeleteToolButton", "MapToolButton", "DisconnectToolButton"}
EXPLORATIONS = {"ActionRefresh", "ActionManual", "ActionAddFav", "ActionAddToFav", "ActionNew",
                "ActionAuto", "RefreshToolButton", "ManualToolButton"}
# The keys the main program gives those commands: in the viewer they run nothing.
FORBIDDEN_KEYS = {"Ctrl+E", "F5", "F6", "Ctrl+O", "Ctrl+Del", "Ctrl+R", "F10", "Ctrl+X", "Ctrl+C",
                  "Ctrl+V", "F4", "Ctrl+Alt+H", "Ctrl+Alt+M", "Ctrl+Alt+D"}
VIEWER_KEY = ("SOFTWARE", "KZRSoftware", "QMViewer4")
LOADED_ROOT_NAME = b"My Loaded Explorations"

problems = []


def problem(text):
    problems.append(text)
    print(text)


def check_commands(path):
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    if not lines:
        problem("the window listed no commands")
    menus = {fields[2]: fields[3] for fields in lines if fields[0] == "menu" and len(fields) == 4}
    buttons = {fields[1] for fields in lines if fields[0] == "button"}
    keys = [(fields[1], fields[2]) for fields in lines if fields[0] == "key" and len(fields) == 3]
    for name, key in (("ActionLoad", "Ctrl+L"), ("ActionSave", "Ctrl+S")):
        if menus.get(name) != key:
            problem("the menus offer no %s on %s" % (name, key))
    for button in ("LoadToolButton", "SaveToolButton"):
        if button not in buttons:
            problem("no %s on the tool bar" % button)
    offered = set(menus) | buttons | {name for _, name in keys}
    for name in sorted(offered & FILE_OPERATIONS):
        problem("file operation offered: %s" % name)
    for name in sorted(offered & EXPLORATIONS):
        problem("exploration command offered: %s" % name)
    for sequence, name in keys:
        for key in sequence.split(" "):
            if key in FORBIDDEN_KEYS:
                problem("the key %s runs %s" % (key, name))


def walk(tree):
    """Files (path below tree, size) and folder paths below tree, names as bytes."""
    root = os.fsencode(tree)
    files, folders = set(), set()
    for folder, subfolders, names in os.walk(root):
        below = os.path.relpath(folder, root)
        prefix = b"" if below == b"." else below + b"/"
        folders.update(prefix + name for name in subfolders)
        files.update((prefix + name, os.lstat(os.path.join(folder, name)).st_size) for name in names)
    return files, folders


def check_saved(path, trees):
    spec = importlib.util.spec_from_file_location("qmf_totals", os.path.join(HERE, "../tools/qmf-totals.py"))
    reader_module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(reader_module)
    try:
        scan = reader_module.read_scan(path)
    except (OSError, ValueError, reader_module.ScanError) as error:
        problem("the saved file cannot be read: %s" % error)
        return
    if scan.root_name != LOADED_ROOT_NAME:
        problem("the root record is named %r" % scan.root_name)
    saved = {top_path.rstrip(b"/"): (set(files), set(folders)) for top_path, files, folders in scan.tops}
    if len(saved) != len(scan.tops):
        problem("a top record is saved twice")
    wanted = {os.fsencode(tree).rstrip(b"/"): walk(tree) for tree in trees}
    if set(saved) != set(wanted):
        problem("top records %r, the loaded scans were of %r" % (sorted(saved), sorted(wanted)))
    for top in sorted(set(saved) & set(wanted)):
        (got_files, got_folders), (disk_files, disk_folders) = saved[top], wanted[top]
        for what, got, disk in (("files", got_files, disk_files), ("folders", got_folders, disk_folders)):
            if got != disk:
                problem("%r: %s only in the file %r, only on disk %r"
                        % (top, what, sorted(got - disk)[:5], sorted(disk - got)[:5]))


def key_at(document, path):
    key = document.get("root", {})
    for name in path:
        found = [value for child, value in key.get("keys", {}).items() if child.casefold() == name.casefold()]
        if not found:
            return None
        key = found[0]
    return key


def without(document, path):
    """The document with the key at path left out."""
    document = json.loads(json.dumps(document))
    parent = key_at(document, path[:-1])
    if parent:
        for child in [child for child in parent.get("keys", {}) if child.casefold() == path[-1].casefold()]:
            del parent["keys"][child]
    return document


def check_settings(before_path, after_path):
    with open(before_path, encoding="utf-8") as f:
        before = json.load(f)
    with open(after_path, encoding="utf-8") as f:
        after = json.load(f)
    if not key_at(after, VIEWER_KEY):
        problem("the viewer wrote no settings of its own")
    if key_at(before, VIEWER_KEY):
        problem("the settings held the viewer's key before it ran")
    if json.dumps(without(before, VIEWER_KEY), sort_keys=True) != json.dumps(without(after, VIEWER_KEY), sort_keys=True):
        problem("keys other than the viewer's changed:\nbefore %s\nafter  %s"
                % (json.dumps(before, sort_keys=True), json.dumps(after, sort_keys=True)))


def main(args):
    if len(args) >= 2 and args[0] == "commands":
        check_commands(args[1])
    elif len(args) >= 3 and args[0] == "saved":
        check_saved(args[1], args[2:])
    elif len(args) == 3 and args[0] == "settings":
        check_settings(args[1], args[2])
    else:
        sys.exit(__doc__)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
