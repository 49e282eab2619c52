#!/usr/bin/env python3
"""Installs the build into a temporary prefix whose path needs quoting (a blank, quotes, '$')
and checks what a desktop finds there:

  - the programs, the extension library, skins, help pages (every topic a window opens),
    icons, desktop entries and the polkit action are under the prefix, and install_manifest.txt
    names every installed file, so removing the files it lists uninstalls everything;
  - every desktop entry passes desktop-file-validate, and the Exec line of the main program's
    entry, split by the Desktop Entry rules, names the installed program and starts it under
    xvfb-run into its main window;
  - the installation step ran: the machine settings name the installed main program;
  - nothing became the default opener of folders (when xdg-mime is there to ask);
  - the entries the started program wrote into the file managers' menus (Dolphin service
    menus, Nautilus and Nemo scripts, Thunar actions in a file as Thunar writes it), each
    taken as its file manager takes it for a folder named with blanks, quotes, '$', a backtick
    and a line break, start the installed program with exactly that folder after /E;
  - the polkit action is linked where polkit reads it (a folder of the test's own) when
    installing as root, or the output says what to run;
  - uninstalling (cmake/Uninstall.cmake, what make uninstall runs) leaves none of those
    entries, no installed file and no link, and the user's own Thunar actions byte for byte;
    an entry that cannot be removed (a folder in its place) is named in a warning, after the
    installed program's /UNINSTALL said so on stderr with a non-zero exit code;
  - a staged install (DESTDIR) puts the same files below the stage and runs no step.

usage: install-check.py BUILD_DIR LIBDIR SOURCE_DIR
"""
import random
import shlex
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

build, libdir, source = sys.argv[1:4]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def patience():
    """QM_TEST_PATIENCE (a positive number, 1 when unset) stretches every time limit, for
    sanitizer builds and loaded machines."""
    text = os.environ.get("QM_TEST_PATIENCE", "")
    try:
        factor = float(text) if text else 1.0
    except ValueError:
        factor = 0.0
    if not factor > 0 or factor == float("inf"):
        print(f'QM_TEST_PATIENCE="{text}" is no positive number; waiting with factor 1')
        factor = 1.0
    return factor


PATIENCE = patience()


def run(argv, env, timeout=1800):
    return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=timeout * PATIENCE)


def unescape_string_value(value):
    """A desktop entry string value: \\s \\n \\t \\r \\\\ stand for their characters."""
    out, i = [], 0
    table = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in table:
            out.append(table[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def split_exec(value, folder=None):
    """An Exec value split into arguments as a launcher does; a %f or %F argument becomes the
    folder (one argument, whatever it holds) when one is given, else field codes are dropped."""
    text = unescape_string_value(value)
    args, current, i, has = [], [], 0, False
    while i < len(text):
        c = text[i]
        if c == " ":
            if has:
                args.append("".join(current))
            current, has = [], False
            i += 1
        elif c == '"':
            has = True
            i += 1
            while i < len(text) and text[i] != '"':
                if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in '"`$\\':
                    i += 1
                current.append(text[i])
                i += 1
            i += 1
        else:
            current.append(c)
            has = True
            i += 1
    if has:
        args.append("".join(current))
    result = []
    for arg in args:
        if folder is not None and arg in ("%f", "%F"):
            result.append(folder)
            continue
        if re.fullmatch(r"%[fFuUick]", arg):
            continue
        result.append(arg.replace("%%", "%"))
    return result


def g_shell_split(text):
    """A command line split as GLib's g_shell_parse_argv does: blanks separate, single quotes
    keep everything, double quotes let a backslash escape $ ` " \\ and a line break, a
    backslash outside quotes escapes any character, '#' at a word's start begins a comment."""
    args, current, has, i = [], [], False, 0
    while i < len(text):
        c = text[i]
        if c in " \t\n":
            if has:
                args.append("".join(current))
            current, has = [], False
        elif c == "#" and not has:
            while i < len(text) and text[i] != "\n":
                i += 1
        elif c == "'":
            has = True
            end = text.index("'", i + 1)
            current.append(text[i + 1:end])
            i = end
        elif c == '"':
            has = True
            i += 1
            while text[i] != '"':
                if text[i] == "\\" and text[i + 1] in '$`"\\\n':
                    i += 1
                    if text[i] != "\n":
                        current.append(text[i])
                else:
                    current.append(text[i])
                i += 1
        elif c == "\\":
            has = True
            i += 1
            if text[i] != "\n":
                current.append(text[i])
        else:
            has = True
            current.append(c)
        i += 1
    if has:
        args.append("".join(current))
    return args


def thunar_argv(command, folder):
    """A Thunar action's command for one folder: %f becomes the folder in GLib's shell quotes,
    %% a '%', then the line is split as GLib splits it."""
    quoted = "'" + folder.replace("'", "'\\''") + "'"
    out, i = [], 0
    while i < len(command):
        if command[i] == "%" and i + 1 < len(command) and command[i + 1] in "fF%":
            out.append(quoted if command[i + 1] != "%" else "%")
            i += 2
        else:
            out.append(command[i])
            i += 1
    return g_shell_split("".join(out))


def script_argv(script, parent, name, work):
    """A Nautilus or Nemo script run as the file manager runs it for the selected folder name
    (in the folder shown), with its program swapped for a recorder of its arguments."""
    with open(script, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^program=(.*)$", text, re.M)
    program = shlex.split(match.group(1))[0]
    record = os.path.join(work, "record")
    recorder = os.path.join(work, "recorder")
    with open(recorder, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\000' \"$a\"; done > %s\n" % shlex.quote(record))
    os.chmod(recorder, 0o755)
    copy = os.path.join(work, "script")
    with open(copy, "w", encoding="utf-8") as f:
        f.write(text[:match.start()] + "program=" + shlex.quote(recorder) + text[match.end():])
    os.chmod(copy, 0o755)
    subprocess.run([copy, name], cwd=parent, check=True, timeout=60 * PATIENCE)
    with open(record, encoding="utf-8") as f:
        return [program] + f.read().split("\0")[:-1]


# Thunar's own action file, as Thunar writes it: its declaration puts the encoding first.
THUNAR_FILE = """<?xml encoding="UTF-8" version="1.0"?>
<actions>
<action>
\t<icon>utilities-terminal</icon>
\t<name>Open Terminal Here</name>
\t<submenu></submenu>
\t<unique-id>1183043233281585-1</unique-id>
\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>
\t<description>it&apos;s &quot;mine&quot;</description>
\t<range></range>
\t<patterns>*</patterns>
\t<startup-notify/>
\t<directories/>
</action>
</actions>
"""


def check_file_manager_entries(data_home, uca, programs, work):
    """Each entry the program wrote, taken as its file manager takes it, for an awkward folder."""
    parent = os.path.join(work, "home")
    name = "My \"odd\" 'dir' $HOME `id` a\\b\tc\nline two"
    folder = os.path.join(parent, name)
    os.makedirs(folder, exist_ok=True)
    runs = []  # (entry, argv)
    menus = os.path.join(data_home, "kio/servicemenus")
    for entry in sorted(os.listdir(menus)) if os.path.isdir(menus) else []:
        path = os.path.join(menus, entry)
        checked = run(["desktop-file-validate", path], os.environ)
        if checked.returncode != 0 or checked.stdout.strip():
            fail("desktop-file-validate %s: %s%s" % (entry, checked.stdout, checked.stderr))
        for group, values in desktop_values(path).items():
            if "Exec" in values:
                runs.append(("%s [%s]" % (entry, group), split_exec(values["Exec"], folder)))
    for manager in ("nautilus", "nemo"):
        scripts = os.path.join(data_home, manager, "scripts")
        for root, _, files in os.walk(scripts):
            for script in sorted(files):
                path = os.path.join(root, script)
                runs.append((os.path.relpath(path, data_home), script_argv(path, parent, name, work)))
    with open(uca, encoding="utf-8") as f:
        commands = re.findall(r"<unique-id>(quarrymapperpro[^<]*)</unique-id>\s*<command>([^<]*)</command>", f.read())
    for unique_id, command in commands:
        command = command.replace("&quot;", '"').replace("&apos;", "'").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
        runs.append(("uca.xml " + unique_id, thunar_argv(command, folder)))
    for entry, argv in runs:
        if argv[0] not in programs or "/E" not in argv or argv[argv.index("/E") + 1:] != [folder]:
            fail("%s starts %r, not an installed program with exactly the folder after /E" % (entry, argv))
    counts = {"service menus": sum(1 for e, _ in runs if "[" in e),
              "Nautilus scripts": sum(1 for e, _ in runs if e.startswith("nautilus")),
              "Nemo scripts": sum(1 for e, _ in runs if e.startswith("nemo")),
              "Thunar actions": len(commands)}
    for what, count in counts.items():
        if count == 0:
            fail("the program wrote no %s" % what)
    print("file-manager entries checked:", counts)


def our_integration_files(data_home):
    left = []
    for root, dirs, files in os.walk(data_home):
        for n in dirs + files:
            if "quarrymapper" in n.lower():
                left.append(os.path.join(root, n))
    return left


def desktop_values(path):
    groups, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = groups.setdefault(line.strip("[]"), {})
            elif "=" in line and group is not None:
                key, value = line.split("=", 1)
                group[key] = value
    return groups


def contains_string(node, text):
    if isinstance(node, str):
        return node == text
    if isinstance(node, dict):
        return any(contains_string(v, text) for v in node.values())
    if isinstance(node, list):
        return any(contains_string(v, text) for v in node)
    return False


def help_topics():
    """Every page a window opens with ShowHelpOrSay("page.htm")."""
    topics = set()
    for folder in ("core", "engine", "output", "gui", "viewer"):
        for root, _, files in os.walk(os.path.join(source, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                        topics.update(re.findall(r'ShowHelpOrSay\(QStringLiteral\("([^"]+\.htm)"\)', f.read()))
    return topics


work = tempfile.mkdtemp(prefix="qm-install-")
try:
    prefix = os.path.join(work, "pre fix 'q' \"d\" $HOME 100% `x`")
    data_home = os.path.join(work, "data")
    # Without SUDO_USER: under sudo, uninstalling would also run the installed program as the
    # user who asked, on that user's own home, which this check must leave alone (and which
    # could not even reach the program in this private folder).
    outside = {name: value for name, value in os.environ.items() if name != "SUDO_USER"}
    env = dict(outside, QUARRYMAPPER_CONFIG_DIR=os.path.join(work, "config"), XDG_DATA_HOME=data_home,
               XDG_CONFIG_HOME=os.path.join(work, "xdg-config"), XDG_RUNTIME_DIR=work, LC_ALL="C.UTF-8",
               QM_POLKIT_ACTIONS_DIR=os.path.join(work, "polkit-actions"))
    os.makedirs(env["QUARRYMAPPER_CONFIG_DIR"])
    xdg_mime = shutil.which("xdg-mime")
    opener_before = run([xdg_mime, "query", "default", "inode/directory"], env).stdout if xdg_mime else None

    installed = run(["cmake", "--install", build, "--prefix", prefix], env)
    print(installed.stdout, installed.stderr)
    if installed.returncode != 0:
        fail("cmake --install ended with %d" % installed.returncode)

    bin_dir = os.path.join(prefix, "bin")
    share = os.path.join(prefix, "share")
    expected = [os.path.join(bin_dir, p) for p in ("quarrymapperpro", "qmreport", "restart", "quarrymapperasadmin")]
    expected += [os.path.join(prefix, libdir, "quarrymapper", "qmpcm.so"),
                 os.path.join(share, "icons/hicolor/scalable/apps/quarrymapperpro.svg"),
                 os.path.join(share, "applications/quarrymapperpro.desktop"),
                 os.path.join(share, "polkit-1/actions/com.kzrsoftware.quarrymapperpro.policy"),
                 os.path.join(share, "quarrymapper/help/QuarrymapperPro/index.htm"),
                 os.path.join(share, "quarrymapper/help/QMReport/index.htm")]
    expected += [os.path.join(share, "quarrymapper/help/QuarrymapperPro", t) for t in sorted(help_topics())]
    # The viewer's own help: every topic but the checksums, which the viewer never computes.
    if os.path.exists(os.path.join(bin_dir, "qmviewer")):
        expected += [os.path.join(share, "quarrymapper/help/QMViewer", t)
                     for t in sorted(help_topics() - {"hash.htm"}) + ["index.htm"]]
    for path in expected:
        if not os.path.isfile(path):
            fail("not installed: " + os.path.relpath(path, prefix))
    skins = sorted(os.listdir(os.path.join(share, "quarrymapper/skins")))
    if len([s for s in skins if s.endswith(".qmskin")]) < 2:
        fail("fewer than two skins installed: %s" % skins)

    with open(os.path.join(build, "install_manifest.txt"), encoding="utf-8") as f:
        manifest = set(f.read().splitlines())
    on_disk = {os.path.join(root, n) for root, _, files in os.walk(prefix) for n in files}
    if on_disk - manifest:
        fail("installed but not in install_manifest.txt (uninstalling would leave them): %s" % sorted(on_disk - manifest))

    # The installation step recorded the installed main program for the extension.
    with open(os.path.join(env["QUARRYMAPPER_CONFIG_DIR"], "LocalMachine.json"), encoding="utf-8") as f:
        if not contains_string(json.load(f), os.path.join(bin_dir, "quarrymapperpro")):
            fail("the machine settings do not name the installed main program")

    with open(os.path.join(share, "polkit-1/actions/com.kzrsoftware.quarrymapperpro.policy"), encoding="utf-8") as f:
        policy = f.read()
    main_xml = os.path.join(bin_dir, "quarrymapperpro").replace("&", "&amp;").replace("<", "&lt;")
    if ">%s</annotate>" % main_xml not in policy:
        fail("the polkit action does not name the installed main program")

    entries = sorted(os.listdir(os.path.join(share, "applications")))
    for entry in entries:
        path = os.path.join(share, "applications", entry)
        checked = run(["desktop-file-validate", path], env)
        if checked.returncode != 0 or checked.stdout.strip():
            fail("desktop-file-validate %s: %s%s" % (entry, checked.stdout, checked.stderr))
    wanted = ["quarrymapperpro.desktop"] + (["qmviewer.desktop"] if os.path.exists(os.path.join(bin_dir, "qmviewer")) else [])
    if entries != sorted(wanted):
        fail("desktop entries: %s" % entries)

    groups = desktop_values(os.path.join(share, "applications/quarrymapperpro.desktop"))
    argv = split_exec(groups["Desktop Entry"]["Exec"])
    if argv != [os.path.join(bin_dir, "quarrymapperpro")]:
        fail("Exec of quarrymapperpro.desktop splits into %r" % argv)
    admin = split_exec(groups["Desktop Action admin"]["Exec"])
    if admin != [os.path.join(bin_dir, "quarrymapperasadmin")]:
        fail("Exec of the admin action splits into %r" % admin)
    if os.path.exists(os.path.join(bin_dir, "qmviewer")):
        viewer = split_exec(desktop_values(os.path.join(share, "applications/qmviewer.desktop"))["Desktop Entry"]["Exec"])
        if viewer != [os.path.join(bin_dir, "qmviewer")]:
            fail("Exec of qmviewer.desktop splits into %r" % viewer)

    uca = os.path.join(env["XDG_CONFIG_HOME"], "Thunar/uca.xml")
    os.makedirs(os.path.dirname(uca))
    with open(uca, "w", encoding="utf-8") as f:
        f.write(THUNAR_FILE)
    started = run(["xvfb-run", "-a", "-n", str(random.randint(100, 899)), "-s", "-screen 0 1280x1024x24 -noreset"] + argv, dict(env, QM_SELF_CHECK="1"))
    if started.returncode != 0 or 'window: MainForm "Quarrymapper Pro"' not in started.stdout.splitlines():
        fail("the Exec line did not start the main window (exit %d):\n%s%s" % (started.returncode, started.stdout, started.stderr))

    check_file_manager_entries(data_home, uca, [os.path.join(bin_dir, p) for p in ("quarrymapperpro", "quarrymapperasadmin")], work)

    policy_link = os.path.join(env["QM_POLKIT_ACTIONS_DIR"], "com.kzrsoftware.quarrymapperpro.policy")
    if os.getuid() == 0:
        linked = os.readlink(policy_link) if os.path.islink(policy_link) else None
        if linked != os.path.join(share, "polkit-1/actions/com.kzrsoftware.quarrymapperpro.policy"):
            fail("installing as root did not link the polkit action where polkit reads it")
        if policy_link not in manifest:
            fail("the polkit link is not in install_manifest.txt")
    elif "ln -sf" not in installed.stdout + installed.stderr:
        fail("installing as a user does not say how to link the polkit action")

    if xdg_mime:
        opener_after = run([xdg_mime, "query", "default", "inode/directory"], env).stdout
        if opener_after != opener_before:
            fail("the default opener of folders changed: %r -> %r" % (opener_before, opener_after))
    else:
        print("xdg-mime is not installed: the default opener of folders is not checked")

    # An entry in the way that the program cannot remove: a folder where an old Nemo action went.
    stuck = os.path.join(data_home, "nemo/actions/quarrymapperpro.nemo_action")
    os.makedirs(stuck)

    # Uninstalling removes the installed files, the polkit link and every entry the program
    # wrote, and leaves the user's own Thunar action as it was; what stays is named.
    uninstalled = run(["cmake", "-DQM_BUILD=" + build, "-P", os.path.join(source, "cmake/Uninstall.cmake")], env)
    print(uninstalled.stdout, uninstalled.stderr)
    if uninstalled.returncode != 0:
        fail("uninstalling ended with %d" % uninstalled.returncode)
    # The warning comes only from a non-zero exit, and holds what the program said on stderr
    # (CMake breaks its lines at blanks).
    said = " ".join(uninstalled.stderr.split())
    if not re.search(r"/UNINSTALL ended with 1: .*Cannot remove \"" + re.escape(stuck) + "\": not a regular file", said):
        fail("uninstalling did not warn about the entry it could not remove")
    os.rmdir(stuck)
    left = [p for p in manifest if os.path.lexists(p)] + our_integration_files(data_home)
    if left:
        fail("left after uninstalling: %s" % sorted(left))
    with open(uca, encoding="utf-8") as f:
        if f.read() != THUNAR_FILE:
            fail("uninstalling changed the user's own Thunar actions")

    # A staged install puts the same files below the stage and runs no installation step.
    stage = os.path.join(work, "stage")
    os.remove(os.path.join(env["QUARRYMAPPER_CONFIG_DIR"], "LocalMachine.json"))
    staged = run(["cmake", "--install", build, "--prefix", "/opt/quarrymapper"], dict(env, DESTDIR=stage))
    if staged.returncode != 0:
        fail("staged install ended with %d: %s" % (staged.returncode, staged.stderr))
    for path in expected:
        moved = os.path.join(stage, "opt/quarrymapper", os.path.relpath(path, prefix))
        if not os.path.isfile(moved):
            fail("not staged: " + moved)
    if os.path.exists(os.path.join(env["QUARRYMAPPER_CONFIG_DIR"], "LocalMachine.json")):
        fail("a staged install ran the installation step")
finally:
    shutil.rmtree(work, ignore_errors=True)

print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
