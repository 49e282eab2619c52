#!/usr/bin/env bash
# Runs quarrymapperpro as a user would, with its settings in a fresh folder:
#   window PROGRAM   under xvfb-run: the main window must appear titled "Quarrymapper Pro"
#   install PROGRAM  with no display at all: "/INSTALL" must end with exit code 0
#   explore PROGRAM  under xvfb-run: "/E DIR" on a generated tree must explore DIR and show
#                    it selected with the totals that find counts
#   save PROGRAM QMREPORT
#                    under xvfb-run, driven by keys as a user would: "/E DIR", Ctrl+S saves a
#                    file that "qmreport /i" and an independent reader total as find does;
#                    Ctrl+L on it, a corrupted copy and a file of another kind shows one
#                    "Error" box per failure, and a second save holds the loaded copy too
#   refresh PROGRAM  under xvfb-run, driven by keys: "/E DIR", Ctrl+E on DIR's node, then
#                    Ctrl+S: the saved window holds the files, folders and bytes find counts
#   lister PROGRAM   under xvfb-run, driven by keys: "/E DIR /F" opens the file lister; then
#                    the Tools menu's Top 100, Size at Zero and Find Duplicates (same content),
#                    a search for files by mask and size range, and a file lister whose rows
#                    all get MD5 and CRC-32; the rows every lister dumped when it closed
#                    (QM_TEST_LISTER_ROWS) are checked against find, fdupes, md5 and zlib
#   analyzer PROGRAM under xvfb-run, driven by keys and the mouse: "/E DIR /A", owners read,
#                    opens the analyzer; on the Extension page TOTAL, the first row and a
#                    double-clicked row open listers, then clicks on chart points (QM_TEST_CHART_POINTS): the
#                    largest extension bar, "All others", the largest size bar and a right
#                    click on the largest folder slice; the reports every page listed
#                    (QM_TEST_ANALYZER_ROWS) and the listers' rows are checked against a walk of
#                    DIR in Python
#   compare PROGRAM QMREPORT
#                    a folder scanned by "qmreport /s" before and after changes, the two files
#                    compared through Ctrl+Alt+C under xvfb-run; the statuses, colours and views
#                    the compare window dumped (QM_TEST_COMPARE_ROWS) are checked against
#                    "rsync -rtpni --delete" run on the two states
#   print PROGRAM    under xvfb-run, driven by keys: "/E DIR /P" on a folder of 500 files opens
#                    Print Data; its Print button prints the list to a PDF file (QM_TEST_PRINT_PDF)
#                    that pdfinfo and pdftotext check: page numbers, titles, column titles,
#                    footer and every file name once
#   search PROGRAM   under xvfb-run, driven by keys: "/E DIR", then Ctrl+F searches for files
#                    "less than 1 KB" and "between 100 and 1024 KB"; the rows the two result
#                    listers dumped (QM_TEST_LISTER_ROWS) must be the files find -size counts
#                    with byte bounds; File > Exit then asks whether to save the exploration
#   print-failure PROGRAM
#                    as print on a list of one page, with the PDF file's folder a full tmpfs
#                    holding an earlier file of that name (mode 0600): the print must end in a
#                    failure box, never in "Completed", and the earlier file must stay byte for
#                    byte with its mode
#   zip PROGRAM      under xvfb-run, driven by keys: "/E TREE", F4 on TREE's node, relative
#                    paths: the archive of a tree with links (to a file, to a folder, dangling)
#                    and names that are not UTF-8 passes "unzip -t" and "bsdtar -tvf", and
#                    "unzip -Z1" lists "TREE/..." with the names' own bytes and the links as links
#   drop PROGRAM     under xvfb-run, driven by the mouse: "/E DIR", a list row dragged onto a
#                    folder row is copied into it; a row dragged onto a collapsed tree node and
#                    held there opens the node, and dropped on the folder inside lands there
#   viewer PROGRAM QMREPORT
#                    PROGRAM is qmviewer; two folders saved by "qmreport /s", the second with
#                    names holding a newline and bytes that are not UTF-8. Under xvfb-run:
#                    "qmviewer first.qmf" shows its window with that scan loaded as find counts
#                    it, and the commands it offers (QM_TEST_COMMANDS) hold no file operation
#                    and no exploration; "/E DIR" explores nothing; driven by keys, the file
#                    operations' keys on tree and list open nothing and change no file, Ctrl+L
#                    loads the second scan and Ctrl+S with "All Loaded Items" saves both in one
#                    file that the independent reader and "qmreport /i" find whole; the settings
#                    of every other program, the desktop's file-manager entries and the disk
#                    stay as they were; the loaded scan's node shows below the expanded root,
#                    its totals unmarked; a lister's search results outlive the lister and
#                    modify their search (the check is meant for the asan preset as well)
set -uo pipefail
# QM_TEST_PATIENCE (a positive number, 1 when unset) stretches every limit below, for
# sanitizer builds and loaded machines; no limit is reached unless something is wrong.
patience=${QM_TEST_PATIENCE:-1}
if ! [[ $patience =~ ^[0-9]*\.?[0-9]+$ ]] || ! awk -v p="$patience" 'BEGIN { exit !(p > 0) }'; then
    echo "QM_TEST_PATIENCE=\"$patience\" is no positive number; waiting with factor 1" >&2
    patience=1
fi
patient() { awk -v n="$1" -v p="$patience" 'BEGIN { printf "%d", n * p + 0.5 }'; } # tenths -> tenths
# Where "xvfb-run -a" starts looking for a free display: a random number, so that two X servers
# started at the same moment (here or by another suite on this machine) rarely pick the same one.
free_display_start() { echo $((100 + RANDOM % 800)); }
# Every X server below runs with -noreset: by default it resets when its last client leaves,
# and a program connecting during that reset is turned away ("could not connect to display"),
# which a check that starts the program more than once met on a loaded two-core machine.
mode=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=window-search.sh
. "$here/window-search.sh"

# The keys the save and refresh modes press, run inside the X server. Every step waits for
# the window or file it expects, with limits of minutes: a loaded machine running every test
# at once is slow, never wrong. A step that gives up says which windows it saw.
if [[ $mode == drive-* ]]; then
    tree=$3 work=$4
    limit=$(patient 3000) # tenths of a second: five minutes, stretched
    if [ "$mode" = drive-lister ]; then
        "$program" /E "$tree" /F & pid=$!
    elif [ "$mode" = drive-analyzer ]; then
        "$program" /E "$tree" /A & pid=$!
    elif [ "$mode" = drive-print ]; then
        "$program" /E "$tree" /P & pid=$!
    elif [ "$mode" = drive-print-failure ]; then
        # Without a tmpfs a file-size limit stands for the full disk.
        (
            [ -n "${QM_TEST_FILE_LIMIT:-}" ] && ulimit -f "$QM_TEST_FILE_LIMIT"
            exec "$program" /E "$tree" /P
        ) & pid=$!
    elif [ "$mode" = drive-viewer ]; then
        "$program" "$work/first.qmf" & pid=$!
    else
        "$program" /E "$tree" & pid=$!
    fi
    visible() { windows --all --onlyvisible --pid "$pid" --name "$1" | head -1; }
    seen() { # the program's visible windows with their titles
        local id any=""
        for id in $(windows --onlyvisible --pid "$pid"); do
            echo "  window $id \"$(xdotool getwindowname "$id" 2>/dev/null)\""; any=1
        done
        [ -n "$any" ] || echo "  no window of the program is visible"
        kill -0 "$pid" 2>/dev/null || echo "  the program has ended"
    }
    gave_up() { echo "$1; the program shows:" >&2; seen >&2; return 1; }
    wait_for() { # title pattern [tenths of a second] -> window id
        local id
        for _ in $(seq 1 "${2:-$limit}"); do
            id=$(visible "$1") && [ -n "$id" ] && { echo "$id"; return 0; }
            kill -0 "$pid" 2>/dev/null || { echo "the program ended" >&2; return 1; }
            sleep 0.1
        done
        gave_up "no window titled $1"
    }
    window_count() { windows --onlyvisible --pid "$pid" | wc -l; }
    only_main() { # waits until the main window alone has been shown for a second
        local calm=0
        for _ in $(seq 1 "$limit"); do
            if [ "$(window_count)" -le 1 ]; then
                calm=$((calm + 1))
                [ $calm -ge 10 ] && return 0
            else
                calm=0
            fi
            sleep 0.1
        done
        gave_up "a window other than the main one stays open"
    }
    settled() { # count: waits until that many windows have been shown for a second (a lister
        # and the main window once the lister's build window has gone)
        local calm=0
        for _ in $(seq 1 "$limit"); do
            if [ "$(window_count)" -eq "$1" ]; then
                calm=$((calm + 1))
                [ $calm -ge 10 ] && return 0
            else
                calm=0
            fi
            sleep 0.1
        done
        gave_up "the windows never settled at $1"
    }
    shown() { windows --onlyvisible --pid "$pid" | grep -qx "$1"; }
    gone() { # window id [tenths of a second]: waits until it is no longer visible
        for _ in $(seq 1 "${2:-$limit}"); do
            shown "$1" || return 0
            sleep 0.1
        done
        [ -n "${2:-}" ] && return 1
        gave_up "window $1 stays open"
    }
    focused() { # window id: waits until it has the keyboard focus
        xdotool windowfocus --sync "$1" 2>/dev/null || true
        for _ in $(seq 1 "$limit"); do
            [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
            xdotool windowfocus "$1" 2>/dev/null
            sleep 0.1
        done
        gave_up "window $1 never took the focus"
    }
    keys() { focused "$1" && shift && xdotool "$@"; }
    menu_shown() { # windows before the menu key: waits until the menu adds one to them
        for _ in $(seq 1 "$limit"); do [ "$(window_count)" -gt "$1" ] && return 0; sleep 0.1; done
        gave_up "the menu key opened no menu"
    }
    written() { # file: waits until it exists and the program is back to its main window; the
        # program writes its files beside and renames them complete, so one that shows is whole
        for _ in $(seq 1 "$limit"); do [ -f "$1" ] && break; sleep 0.1; done
        [ -f "$1" ] || gave_up "$1 was not written" || return 1
        only_main
    }
    # The file dialogs complete a typed name from folders they read in the background, in a
    # list of their own that may show late under load. A Return while that list shows goes to
    # the list, which closes or puts one of its names into the field, not to the dialog; so the
    # pointer stays off where the list opens, and Return waits until no list shows.
    name_entered() { # dialog, text: types the text into the dialog's field, then Return
        local windows calm=0
        xdotool mousemove 0 0
        windows=$(window_count)
        keys "$1" key ctrl+a type --delay 10 "$2" || return 1
        for _ in $(seq 1 "$(patient 100)"); do
            if [ "$(window_count)" -le "$windows" ]; then
                calm=$((calm + 1))
                [ $calm -ge 10 ] && break
            else
                calm=0
            fi
            sleep 0.1
        done
        xdotool key Return
    }
    named() { # dialog title, text, what: enters the text until the dialog goes; a dialog not
        # ready for keys loses some of them and stays, and then takes them again
        local dialog attempt
        dialog=$(wait_for "$1") || return 1
        for attempt in 1 2 3; do
            name_entered "$dialog" "$2" || { shown "$dialog" || return 0; return 1; }
            gone "$dialog" "$(patient 100)" && return 0
            [ -n "$(visible '^Confirm Save$')" ] && return 0
            echo "$3 attempt $attempt left the dialog open; typing again" >&2
        done
        gave_up "the $3 stays open"
    }
    save_once() { # file: Ctrl+S, "Save As" for all explored items, the file's name typed
        # Keys pressed while the scan window still holds the program are lost: press again.
        local form=""
        for _ in $(seq 1 20); do
            keys "$main" key ctrl+s || return 1
            form=$(wait_for "$save_form" "$(patient 100)" 2>/dev/null) && break
        done
        [ -n "$form" ] || gave_up "Ctrl+S shows no save window" || return 1
        keys "$form" key Return || return 1
        # The viewer's question and file dialog have the same title: the one must go first.
        gone "$form" || return 1
        # The program's own question about an existing file is answered by save_came.
        named '^Save$' "$1" "save dialog"
    }
    file_id() { stat -c %i "$1" 2>/dev/null; } # file: its inode, which each save renews
    save_came() { # file, its inode before the save: 0 once a new file of that name shows and
        # the main window is alone again, 1 when the program stays idle without one.
        # The save builds a hidden temporary file beside the target and renames it complete:
        # while that exists or a window besides the main one shows (the save's progress), the
        # save runs. A retry may meet "Confirm Save" when the save before it arrived late: Yes
        # saves the same exploration again, which gives the same file.
        local calm=0 box folder=${1%/*} name=${1##*/} idle
        idle=$(patient 50)
        for _ in $(seq 1 "$limit"); do
            box=$(visible '^Confirm Save$')
            if [ -n "$box" ]; then
                keys "$box" key alt+y || return 2
                calm=0
            elif [ "$(window_count)" -gt 1 ] || compgen -G "$folder/.$name.*.tmp" >/dev/null; then
                calm=0
            else
                calm=$((calm + 1))
                [ -f "$1" ] && [ "$(file_id "$1")" != "$2" ] && [ $calm -ge 10 ] && return 0
                [ $calm -ge "$idle" ] && return 1
            fi
            sleep 0.1
        done
        gave_up "the save of $1 did not end"
        return 2
    }
    save_as() { # file: saved once, as save_once does, and complete
        # A file dialog that is not ready for keys yet loses some of the name, and the dialog
        # then saves under another name: when the program stays idle and no file came, save
        # again.
        local attempt before
        for attempt in 1 2 3; do
            before=$(file_id "$1")
            save_once "$1" || return 1
            save_came "$1" "$before"
            case $? in
            0) return 0 ;;
            2) return 1 ;;
            esac
            echo "save attempt $attempt wrote no $1; saving again; its folder holds:" >&2
            ls -la --time-style=+%T "${1%/*}" >&2
        done
        gave_up "$1 was not written"
    }
    load() { # names: Ctrl+L, the names typed into the load dialog, Return
        keys "$main" key ctrl+l || return 1
        named '^Load$' "$1" "load dialog"
    }
    fail() { echo "$1"; kill "$pid" 2>/dev/null; wait "$pid"; exit 1; }
    quit() { # [asks]: File > Exit; the program must end. An exploration not saved yet brings the
        # question whether to save it, answered No; with "asks" that question must come.
        local box asked=""
        keys "$main" key alt+f || fail "no focus for the File menu"
        menu_shown 1 || fail "no File menu"
        xdotool key x
        for _ in $(seq 1 "$limit"); do
            kill -0 "$pid" 2>/dev/null || break
            box=$(visible '^Save$')
            [ -n "$box" ] && [ "$mode" != drive-viewer ] && asked=1 && keys "$box" key alt+n
            sleep 0.1
        done
        kill -0 "$pid" 2>/dev/null && { gave_up "File > Exit did not end the program"; fail "still running"; }
        [ "${1:-}" != asks ] || [ -n "$asked" ] || { echo "File > Exit asked nothing about saving"; exit 1; }
        wait "$pid"
        exit $?
    }

    title='^Quarrymapper Pro' save_form='^Save Exploration$'
    [ "$mode" = drive-viewer ] && title='^Quarrymapper Viewer' save_form='^Save$'
    main=$(wait_for "$title") || fail "no main window"
    [ "$mode" = drive-lister ] || [ "$mode" = drive-analyzer ] || [[ $mode == drive-print* ]] || only_main ||
        fail "the exploration did not end"
fi

if [ "$mode" = drive-print ]; then
    dialog=$(wait_for '^Print Data$') || fail "/P showed no print dialog"
    keys "$dialog" key alt+p || fail "the print dialog took no keys"
    box=$(wait_for '^Completed$') || fail "printing did not complete"
    keys "$box" key Return || fail "no focus for the completion box"
    gone "$box" || fail "the completion box stays"
    written "$QM_TEST_PRINT_PDF" || fail "no PDF file"
    quit
fi

# Print Data's Print on a full disk: the failure box has the dialog's own title, so it is the
# second window of that name; the dialog stays open for another try.
if [ "$mode" = drive-print-failure ]; then
    dialog=$(wait_for '^Print Data$') || fail "/P showed no print dialog"
    keys "$dialog" key alt+p || fail "the print dialog took no keys"
    box=""
    for _ in $(seq 1 "$limit"); do
        [ -n "$(visible '^Completed$')" ] && fail "printing to a full disk said Completed"
        box=$(windows --all --onlyvisible --pid "$pid" --name '^Print Data$' | grep -vx "$dialog" | head -1)
        [ -n "$box" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended"
        sleep 0.1
    done
    [ -n "$box" ] || { gave_up "no failure box"; fail "printing to a full disk reported nothing"; }
    keys "$box" key Return || fail "no focus for the failure box"
    gone "$box" || fail "the failure box stays"
    shown "$dialog" || fail "the print dialog closed as if the list had been printed"
    keys "$dialog" key Escape || fail "no focus for the print dialog"
    gone "$dialog" || fail "the print dialog stays"
    only_main || fail "a window stays after the print dialog"
    quit
fi

# F4 on the explored folder's node (selected after "/E"), relative paths, the archive's name
# typed into the save dialog; the success box ends it.
if [ "$mode" = drive-zip ]; then
    only_main || fail "the exploration did not end"
    keys "$main" key F4 || fail "no focus for F4"
    form=$(wait_for '^Compress in ZIP file$') || fail "F4 showed no compress dialog"
    keys "$form" key alt+r alt+z || fail "the compress dialog took no keys"
    named '^Create ZIP file$' "$work/tree.zip" "archive's save dialog" || fail "the save dialog took no name"
    # Success, or the error box of a file list or an archive that failed.
    box=""
    for _ in $(seq 1 "$limit"); do
        [ -n "$(visible '^(Error|File error)$')" ] && fail "compressing the tree ended in an error box"
        box=$(visible '^Success$') && [ -n "$box" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended"
        sleep 0.1
    done
    [ -n "$box" ] || { gave_up "no success box"; fail "the archive was not reported written"; }
    keys "$box" key Return || fail "no focus for the success box"
    gone "$box" || fail "the success box stays"
    only_main || fail "a window stays after the archive"
    quit
fi

if [ "$mode" = drive-lister ] || [ "$mode" = drive-search ]; then
    close_lister() { # title pattern: the lister shows its rows, Ctrl+F4 closes it (it dumps)
        local lister
        lister=$(wait_for "$1") || return 1
        settled 2 || return 1
        keys "$lister" key ctrl+F4 || return 1
        gone "$lister" && only_main
    }
    tools() { # letter: the Tools menu's command with that accelerator
        keys "$main" key alt+t && menu_shown 1 || return 1
        xdotool key "$1"
    }
fi

if [ "$mode" = drive-lister ]; then
    close_lister '^File Lister - ' || fail "the lister of /F did not show and close"
    tools t && close_lister '^File Lister - ' || fail "Top 100 did not show and close"
    tools s && close_lister '^Size at Zero Report - ' || fail "Size at Zero did not show and close"

    # Content only: "Same Content" (focused first) on, "Same Name" (on at first) off, then
    # Find. Space, not the boxes' Alt keys: those click a moment later, after Return.
    tools u || fail "no Find Duplicates"
    dialog=$(wait_for '^Find Duplicates$') || fail "no criteria dialog"
    keys "$dialog" key space Tab space Return || fail "the criteria dialog took no keys"
    close_lister '^Duplicates Report' || fail "the duplicates lister did not show and close"

    # Name page: the mask (its field has the focus when the dialog opens); Ctrl+Tab: the Size
    # page, its first button focused; "Size:", "between" 100 B and 1000 B.
    keys "$main" key ctrl+f || fail "no focus for Ctrl+F"
    dialog=$(wait_for '^Search for files$') || fail "no search dialog"
    keys "$dialog" key ctrl+a type '*.txt' || fail "the name page took no keys"
    xdotool key ctrl+Tab Down Tab b Tab ctrl+a type 100
    xdotool key Tab b Tab ctrl+a type 1000
    xdotool key Tab b Return
    close_lister '^Search Results - ' || fail "the search lister did not show and close"

    # Every row's checksums: Select All, Calculate Hash/Checksum with CRC32 ticked too.
    tools l || fail "no File Lister"
    lister=$(wait_for '^File Lister - ') || fail "no second file lister"
    settled 2 || fail "the second file lister did not settle"
    keys "$lister" key ctrl+a ctrl+alt+h || fail "the lister took no keys"
    dialog=$(wait_for '^Calculate Hash/Checksum$') || fail "no hash dialog"
    keys "$dialog" key Tab space Return || fail "the hash dialog took no keys"
    gone "$dialog" || fail "the hash dialog stays"
    settled 2 || fail "the hashing did not end"
    keys "$lister" key ctrl+F4 || fail "no focus to close the lister"
    gone "$lister" && only_main || fail "the hashed lister did not close"
    quit
fi

# Two searches by size from the main window, each shown in a lister that dumps its rows when
# closed: "less than 1 KB", then "between 100 KB and 1024 KB". The Size page opens with "Any
# size" focused: Down takes "Size:", Tab the operator (typed by its first letter), then the
# value and unit fields.
if [ "$mode" = drive-search ]; then
    search_sizes() { # operator letter, value in KB [, second value in KB]
        local dialog
        keys "$main" key ctrl+f || return 1
        dialog=$(wait_for '^Search for files$') || return 1
        keys "$dialog" key ctrl+Tab Down Tab "$1" Tab ctrl+a type "$2" || return 1
        xdotool key Tab k
        [ -z "${3:-}" ] || { xdotool key Tab ctrl+a type "$3" && xdotool key Tab k; }
        xdotool key Return
        close_lister '^Search Results - '
    }
    search_sizes l 1 || fail "the search for less than 1 KB did not show and close"
    search_sizes b 100 1024 || fail "the search between 100 and 1024 KB did not show and close"
    quit asks
fi

if [ "$mode" = drive-analyzer ]; then
    analyzer=$(wait_for '^Analyzer - ') || fail "/A opened no analyzer"
    geometry=$(xdotool getwindowgeometry --shell "$analyzer") || fail "no analyzer geometry"
    # Each lister shows its rows and is closed (it dumps them); the analyzer is back alone.
    # With no window manager, the focus given to a lister while its build window is still up
    # can stay unknown to the program, which then takes no keys: each try moves the focus to
    # the analyzer and back, then presses Ctrl+F4, only while the lister is still shown.
    close_lister() {
        local lister
        lister=$(wait_for '^File Lister - ') || return 1
        for _ in $(seq 1 60); do
            shown "$lister" || return 0
            xdotool windowfocus --sync "$analyzer" 2>/dev/null
            sleep 0.2
            xdotool windowfocus --sync "$lister" 2>/dev/null
            [ "$(xdotool getwindowfocus 2>/dev/null)" = "$lister" ] && xdotool key ctrl+F4
            gone "$lister" "$(patient 50)" && return 0
        done
        gave_up "the lister $lister stays open"
    }
    # Chart points where the chart last painted them (QM_TEST_CHART_POINTS): the largest bar or
    # slice, or the one labelled "All others".
    spot() { # title, "largest" or a label -> "x y"
        local found
        for _ in $(seq 1 "$limit"); do
            found=$(python3 "$here/chart-spot.py" "$QM_TEST_CHART_POINTS" "$1" "$2")
            [ -n "$found" ] && { echo "$found"; return 0; }
            sleep 0.1
        done
        gave_up "no chart titled $1 with a point $2"
    }
    # The Extension page's list takes the keys once the page shows (its chart has painted):
    # TOTAL lists every file, the first row its own.
    for keys_pressed in "End Return" "Home Return"; do
        keys "$analyzer" key alt+e || fail "the analyzer took no keys"
        spot "File Extension Distribution of" largest >/dev/null || fail "alt+e showed no Extension page"
        # shellcheck disable=SC2086
        xdotool key $keys_pressed
        close_lister || fail "\"$keys_pressed\" opened no lister"
    done
    # A double click on the list's third row (the list is the window's lowest 145 pixels: its
    # header, then rows of about 20 pixels); the row stays the list's current one.
    eval "$geometry"
    xdotool mousemove $((X + 60)) $((Y + HEIGHT - 145 + 24 + 50)) click --repeat 2 --delay 80 1
    close_lister || fail "a double click on a row opened no lister"
    click_spot() { # tab keys, title, wanted, mouse button
        local at
        keys "$analyzer" key "$1" || return 1
        at=$(spot "$2" "$3") || return 1
        # shellcheck disable=SC2086
        xdotool mousemove $at sleep 0.3 click "$4"
        close_lister
    }
    click_spot alt+e "File Extension Distribution of" largest 1 || fail "the largest extension bar opened no lister"
    click_spot alt+e "File Extension Distribution of" "All others" 1 || fail "\"All others\" opened no lister"
    click_spot alt+s "File Size Distribution of" largest 1 || fail "the largest size bar opened no lister"
    click_spot alt+f "Folders of" largest 3 || fail "a right click on the largest folder opened no lister"
    keys "$analyzer" key ctrl+F4 || fail "no focus to close the analyzer"
    gone "$analyzer" && only_main || fail "the analyzer did not close"
    quit
fi

# Compares the two saved scans in $work: the dialog's two fields, then the window's tree
# (root view, the folder's view, the root again, the folder again), then File > Exit.
if [ "$mode" = drive-compare ]; then
    keys "$main" key ctrl+alt+c || fail "no focus for Ctrl+Alt+C"
    dialog=$(wait_for '^Compare$') || fail "no compare dialog"
    keys "$dialog" type --delay 10 "$work/before.qmf" || fail "the first field took no keys"
    xdotool key alt+i type --delay 10 "$work/after.qmf"
    xdotool key Return
    gone "$dialog" || fail "the compare dialog stays"
    window=$(wait_for '^Compare$') || fail "no compare window"
    keys "$window" key Down Up Down || fail "the compare window took no keys"
    keys "$window" key alt+f && menu_shown 2 || fail "no File menu in the compare window"
    xdotool key x
    gone "$window" && only_main || fail "the compare window did not close"
    quit
fi

# The viewer with the first scan loaded: the keys of the file operations, explorations and
# openings on a tree node, on all of a folder's list rows and on a file's row, each followed
# by a look for any window it opened; then Ctrl+L with the second scan, and Ctrl+S of all
# loaded scans. (F2 is the analyzer's key here, not a rename.)
if [ "$mode" = drive-viewer ]; then
    quiet() { # the main window alone, for half a second after a key
        for _ in 1 2 3 4 5; do
            [ "$(window_count)" -le 1 ] || { gave_up "a key opened a window"; return 1; }
            sleep 0.1
        done
    }
    click_at() { # percent of the main window's width and height: a click that gives the focus
        local WIDTH HEIGHT
        eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
        focused "$main" && xdotool mousemove --window "$main" $((WIDTH * $1 / 100)) $((HEIGHT * $2 / 100)) click 1
        # Away from the window again, so that no tool tip counts as a window opened.
        xdotool mousemove 1279 1023
        sleep 0.3
    }
    file_keys() { # what: each key in turn on what has the focus
        local key
        for key in Delete shift+Delete ctrl+Delete ctrl+r F10 ctrl+o F4 ctrl+alt+h ctrl+e F5 F6 \
            ctrl+x ctrl+c ctrl+v; do
            xdotool key "$key" && quiet || { echo "after $key on $1" >&2; return 1; }
        done
    }
    # Tree: the first node below the scan's folder (Home: the root; plus expands a node).
    click_at 8 85 && xdotool key Home plus Down plus Down plus Down && quiet ||
        fail "the tree took no keys"
    file_keys "a folder node" || fail "a file key on the tree opened a window"
    # List: the rows of the scan's folder, all selected; Return opens the first of them.
    click_at 8 85 && xdotool key Home Down Down && quiet || fail "the tree took no keys"
    click_at 60 85 && xdotool key Home ctrl+a || fail "the list took no keys"
    file_keys "all rows" || fail "a file key on the list opened a window"
    xdotool key Return && quiet || fail "Return on the list opened a window"
    # The last row of the folder shown now: a file.
    click_at 60 85 && xdotool key End || fail "the list took no keys"
    file_keys "the last row" || fail "a file key on the list opened a window"
    xdotool key Return && quiet && only_main || fail "Return on a file opened a window"

    # A lister's search opens Search Results; the lister goes, and the results still modify
    # and rebuild their search (the dialog is theirs as much as the lister's).
    click_at 8 85 && xdotool key Home || fail "the tree took no keys"
    keys "$main" key F1 || fail "no focus for F1"
    lister=$(wait_for '^File Lister - ') || fail "F1 opened no file lister"
    settled 2 || fail "the lister did not settle"
    keys "$lister" key ctrl+f || fail "the lister took no keys"
    dialog=$(wait_for '^Search for files$') || fail "Ctrl+F opened no search dialog"
    keys "$dialog" key ctrl+a type '*.txt' || fail "the search dialog took no keys"
    xdotool key Return
    gone "$dialog" || fail "the search dialog stays"
    results=$(wait_for '^Search Results - ') || fail "the search opened no results"
    settled 3 || fail "the results did not settle"
    keys "$lister" key ctrl+F4 || fail "no focus to close the lister"
    gone "$lister" || fail "the lister did not close"
    settled 2 || fail "the results are not left alone with the main window"
    keys "$results" key ctrl+m || fail "the results took no keys"
    dialog=$(wait_for '^Search for files$') || fail "Ctrl+M opened no search dialog"
    keys "$dialog" key Return || fail "the modified search took no keys"
    gone "$dialog" || fail "the modified search dialog stays"
    settled 2 || fail "the modified results did not settle"
    keys "$results" key ctrl+F4 || fail "no focus to close the results"
    gone "$results" && only_main || fail "the results did not close"

    load "$work/second.qmf" && only_main || fail "the second scan did not load"
    save_as "$work/all loaded.qmf" || fail "the save of all loaded scans failed"
    quit
fi

# Drags with the mouse as a user would, on the rows where the views last painted them
# (QM_TEST_ROW_SPOTS): the list's row "dragged.txt" onto its folder row "target folder"; then
# the row "held.txt" onto the collapsed tree node "closed folder", held there until the node
# opens, and dropped on the node "inner folder" that then shows below it.
if [ "$mode" = drive-drop ]; then
    spot() { # view (list or tree), row text -> "x y"
        local found
        for _ in $(seq 1 "$limit"); do
            found=$(awk -F'\t' -v row="$2" '$1 == row { print $2, $3; exit }' "$QM_TEST_ROW_SPOTS/$1" 2>/dev/null)
            [ -n "$found" ] && { echo "$found"; return 0; }
            sleep 0.1
        done
        gave_up "no row $2 in the $1"
    }
    press_and_lift() { # view, row: the pointer presses on the row and moves off it, the drag begins
        local x y
        read -r x y < <(spot "$1" "$2") || return 1
        # A click selects the row first; the press that drags comes after the double-click time.
        xdotool mousemove "$x" "$y" click 1 sleep 1 mousedown 1
        for step in 4 8 12 16 20 24; do xdotool mousemove "$x" $((y + step)) sleep 0.05; done
    }
    glide() { # x y: moves the held pointer there in small steps, as a hand does
        for step in 6 4 2 0; do xdotool mousemove $(($1 + step)) $(($2 + step)) sleep 0.1; done
    }
    arrived() { # file: waits until it exists and the program is back to its main window alone
        for _ in $(seq 1 "$limit"); do [ -e "$1" ] && break; sleep 0.1; done
        [ -e "$1" ] || { gave_up "$1 never came"; return 1; }
        only_main
    }
    tree=$3
    press_and_lift list dragged.txt || fail "the drag of dragged.txt did not start"
    read -r x y < <(spot list "target folder") || fail "no folder row to drop on"
    glide "$x" "$y"
    xdotool sleep 0.5 mouseup 1
    arrived "$tree/target folder/dragged.txt" || fail "the drop on a folder row copied nothing"

    spot tree "closed folder" >/dev/null || fail "the tree does not show the closed folder"
    ! awk -F'\t' '$1 == "inner folder" { found = 1 } END { exit !found }' "$QM_TEST_ROW_SPOTS/tree" ||
        fail "the closed folder is open before the drag"
    press_and_lift list held.txt || fail "the drag of held.txt did not start"
    read -r x y < <(spot tree "closed folder") || fail "no closed folder node"
    glide "$x" "$y"
    # Held still over the node: it opens by itself, and the drop goes to the folder inside.
    read -r x y < <(spot tree "inner folder") || { xdotool mouseup 1; fail "the held node never opened"; }
    glide "$x" "$y"
    xdotool sleep 0.5 mouseup 1
    arrived "$tree/closed folder/inner folder/held.txt" || fail "the drop on the opened node copied nothing"
    # The drops explored folders again: File > Exit may ask whether to save them; "No" ends.
    keys "$main" key alt+f && menu_shown 1 || fail "no File menu"
    xdotool key x
    for _ in $(seq 1 "$limit"); do
        kill -0 "$pid" 2>/dev/null || break
        box=$(visible '^Save$') && [ -n "$box" ] && { keys "$box" key alt+n || fail "the question took no keys"; }
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { gave_up "File > Exit did not end the program"; fail "still running"; }
    wait "$pid"
    exit $?
fi

# Explores DIR again with Ctrl+E on its node and saves what the window then holds.
if [ "$mode" = drive-refresh ]; then
    keys "$main" key ctrl+e || fail "no focus for Ctrl+E"
    only_main || fail "the refresh did not end"
    save_as "$work/refreshed.qmf" || fail "the save after the refresh failed"
    quit
fi

if [ "$mode" = drive-save ]; then
    save_as "$work/saved.qmf" || fail "the first save failed"

    # Two files the load must refuse, each with its own box: the saved scan with one byte of
    # its body changed, and a file that is no saved scan at all.
    cp "$work/saved.qmf" "$work/corrupted.qmf"
    printf '\xff' | dd of="$work/corrupted.qmf" bs=1 seek=200 conv=notrunc status=none
    echo "not a saved scan" >"$work/other kind.qmf"

    # Names with their folder: the dialog takes them wherever it opened.
    load "\"$work/saved.qmf\" \"$work/corrupted.qmf\" \"$work/other kind.qmf\"" ||
        fail "the load dialog did not take the names"
    for n in 1 2; do
        box=$(wait_for '^Error$') || fail "error box $n did not appear"
        keys "$box" key Return
        gone "$box" || fail "error box $n stays"
    done
    only_main || fail "a third window stays after the two failures"
    save_as "$work/saved with load.qmf" || fail "the second save failed"
    quit
fi

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export QUARRYMAPPER_CONFIG_DIR=$config
# The program writes its file-manager entries at start; they go to the check's own folders.
export XDG_DATA_HOME=$config/data XDG_CONFIG_HOME=$config/xdg-config

# A blank in the folder's name, nested folders, a hidden file, an empty and a sparse file.
make_tree() {
    local tree=$1
    mkdir -p "$tree/docs/reports/2026" "$tree/music" "$tree/empty folder" "$tree/.cache"
    for i in $(seq 1 40); do head -c $((i * 37)) /dev/zero >"$tree/docs/reports/2026/r$i.txt"; done
    for i in $(seq 1 7); do head -c $((i * 1000)) /dev/zero >"$tree/music/track $i.ogg"; done
    : >"$tree/docs/empty.txt"
    printf 'x' >"$tree/.cache/hidden"
    truncate -s 3G "$tree/docs/sparse.img"
}
# What the listers are checked on: names with blanks, a newline and bytes that are not UTF-8,
# an empty and a sparse file, files of equal content under other names, files of equal size
# and other content, and more than 100 files with tied sizes.
make_lister_tree() {
    local tree=$1
    mkdir -p "$tree/docs/old" "$tree/many" "$tree/a b/c"
    for i in $(seq 1 130); do head -c $(((i % 45) * 53 + 1)) /dev/urandom >"$tree/many/f$i.dat"; done
    for i in $(seq 1 12); do head -c $((i * 37)) /dev/zero >"$tree/docs/old/r$i.txt"; done
    printf 'notes\n' >"$tree/docs/notes.TXT.bak"
    head -c 5000 /dev/urandom >"$tree/docs/report one.txt"
    cp "$tree/docs/report one.txt" "$tree/a b/c/copy of"$'\n'"report.txt"
    head -c 700 /dev/urandom >"$tree/a b/"$'\xff\xfe'"-raw.bin"
    cp "$tree/a b/"$'\xff\xfe'"-raw.bin" "$tree/docs/raw twin.bin"
    head -c 900 /dev/urandom >"$tree/docs/same size 1.bin"
    head -c 900 /dev/urandom >"$tree/docs/same size 2.bin"
    : >"$tree/docs/empty.txt"
    truncate -s 40M "$tree/a b/sparse.img"
    printf 'end' | dd of="$tree/a b/sparse.img" bs=1 seek=20000000 conv=notrunc status=none
}
# What the analyzer is checked on: files directly in the folder and in nested subfolders,
# extensions in both cases and none, hidden files, an empty folder, sizes across the size
# reports' bounds, a name that is not UTF-8 and a folder whose name is the caption of the
# folder's own row.
make_analyzer_tree() {
    local tree=$1
    mkdir -p "$tree/docs/old/older" "$tree/media" "$tree/empty" "$tree/Current Folder" "$tree/a b"
    for i in $(seq 1 25); do head -c $((i * i * 97)) /dev/zero >"$tree/docs/r$i.txt"; done
    for i in $(seq 1 9); do head -c $((i * 1500)) /dev/zero >"$tree/docs/old/o$i.TXT"; done
    for i in $(seq 1 4); do head -c $((i * 70000)) /dev/zero >"$tree/docs/old/older/deep $i.log"; done
    for i in $(seq 1 6); do head -c $((i * 333333)) /dev/zero >"$tree/media/clip$i.ogg"; done
    head -c 1048576 /dev/zero >"$tree/media/exact.bin"
    head -c 1024 /dev/zero >"$tree/a b/k.bin"
    head -c 1023 /dev/zero >"$tree/a b/"$'\xff'"raw"
    printf 'x' >"$tree/Current Folder/inside.txt"
    printf 'hidden' >"$tree/.profile"
    : >"$tree/zero"
    printf 'top' >"$tree/top.txt"
    truncate -s 5G "$tree/a b/sparse.img"
    # More than ten extensions, each with a count of its own, so the top ten is one set.
    mkdir -p "$tree/many"
    local extension count i
    for extension in a:1 b:5 c:7 d:8 e:9 f:10 g:12 h:13; do
        count=${extension#*:} extension=${extension%:*}
        for i in $(seq 1 "$count"); do head -c $((i * 11)) /dev/zero >"$tree/many/$extension$i.$extension"; done
    done
}
find_totals() { # files folders bytes; one character per entry, as names may hold a newline
    echo "$(find "$1" -type f -printf x | wc -c) $(find "$1" -mindepth 1 -type d -printf x | wc -c)" \
        "$(find "$1" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }')"
}
# The TOTAL row of qmreport's folders report on a saved scan: files and bytes.
report_totals() {
    "$qmreport" /i "$1" /r1 "$config/r1.txt" /o1 T8 >/dev/null || return 1
    awk -F'\t' '$1 == "TOTAL" { print $2, $4 }' "$config/r1.txt"
}
# The independent reader's files, folders and bytes.
reader_totals() {
    python3 "$here/../tools/qmf-totals.py" "$1" | sed -n 's/^files \([0-9]*\), folders \([0-9]*\), bytes \([0-9]*\)$/\1 \2 \3/p'
}

# Makes a tree named $2 and runs the key-driven part drive-$1 on it under xvfb-run; leaves
# tree, work and find's files, folders and bytes for the checks that follow.
drive_keys() {
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)"; exit 1; }
    command -v xdotool >/dev/null || { echo "xdotool is missing (package xdotool)"; exit 1; }
    tree="$config/$2"
    work=$config/files
    make_tree "$tree"
    mkdir -p "$work"
    read -r files folders bytes < <(find_totals "$tree")
    # shellcheck disable=SC2086
    bash "$here/../../scripts/autoclose-scan-settings.sh" "$config" ${switched_on:-}
    XDG_RUNTIME_DIR=$config xvfb-run -a -n "$(free_display_start)" -s "-screen 0 1280x1024x24 -noreset" bash "$0" "drive-$1" "$program" "$tree" "$work"
    local status=$?
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    echo "find: $files files, $folders folders, $bytes bytes"
}

case $mode in
window)
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)"; exit 1; }
    mounted_before=$(findmnt -rn -o TARGET)
    output=$(QM_SELF_CHECK=1 XDG_RUNTIME_DIR=$config xvfb-run -a -n "$(free_display_start)" -s "-screen 0 1280x1024x24 -noreset" "$program" 2>&1)
    status=$?
    echo "$output"
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    grep -qx 'platform: xcb' <<<"$output" || { echo "not on the X server"; exit 1; }
    grep -qx 'window: MainForm "Quarrymapper Pro"' <<<"$output" || { echo "no main window titled Quarrymapper Pro"; exit 1; }
    # The computer node is selected at start-up and its nodes are the mounted drives: each
    # is a mount point, and the root folder is one whenever a block device holds it. Mounts
    # come and go beside the suite (other tests mount their scratch folders in the temporary
    # folder for a moment), so a drive the program saw may be gone by now: it passes when it
    # was mounted before the program started or lies in the temporary folder.
    grep -qx 'selected: My Computer' <<<"$output" || { echo "the computer node is not selected"; exit 1; }
    scratch=$(realpath -m "${TMPDIR:-/tmp}")
    while IFS= read -r drive; do
        mountpoint -q "$drive" || grep -qxF "$drive" <<<"$mounted_before" || [[ $drive == "$scratch"/* ]] ||
            { echo "drive node $drive is no mount point"; exit 1; }
    done < <(sed -n 's|^node: \(.*[^/]\)/\?$|\1|p; s|^node: /$|/|p' <<<"$output")
    if [[ $(findmnt -rn -o SOURCE /) == /dev/* ]]; then
        grep -qx 'node: /' <<<"$output" || { echo "the root file system is not among the drives"; exit 1; }
    fi
    ;;
explore)
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)"; exit 1; }
    tree="$config/explored tree"
    make_tree "$tree"
    bash "$(dirname "$0")/../../scripts/autoclose-scan-settings.sh" "$config"
    output=$(QM_SELF_CHECK=1 XDG_RUNTIME_DIR=$config xvfb-run -a -n "$(free_display_start)" -s "-screen 0 1280x1024x24 -noreset" "$program" /E "$tree" 2>&1)
    status=$?
    echo "$output"
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    read -r files folders bytes < <(find_totals "$tree")
    grep -qxF "selected: $tree/" <<<"$output" || { echo "the explored folder is not selected"; exit 1; }
    expected="totals: $files files, $folders folders, $bytes bytes"
    grep -qxF "$expected" <<<"$output" || { echo "expected \"$expected\""; exit 1; }
    ;;
save)
    qmreport=$3
    drive_keys save "saved tree"
    got=$(report_totals "$work/saved.qmf") || { echo "qmreport could not read the saved file"; exit 1; }
    [ "$got" = "$files $bytes" ] || { echo "qmreport /i: \"$got\" (files bytes)"; exit 1; }
    got=$(reader_totals "$work/saved.qmf")
    [ "$got" = "$files $folders $bytes" ] || { echo "independent reader: \"$got\" (files folders bytes)"; exit 1; }
    # The second save holds the exploration and the copy loaded from the first file.
    got=$(report_totals "$work/saved with load.qmf") || { echo "qmreport could not read the second file"; exit 1; }
    [ "$got" = "$((files * 2)) $((bytes * 2))" ] || { echo "second file, qmreport /i: \"$got\""; exit 1; }
    got=$(reader_totals "$work/saved with load.qmf")
    [ "$got" = "$((files * 2)) $((folders * 2)) $((bytes * 2))" ] || { echo "second file, reader: \"$got\""; exit 1; }
    ;;
lister)
    command -v fdupes >/dev/null || { echo "fdupes is missing (package fdupes)"; exit 1; }
    export QM_TEST_LISTER_ROWS=$config/lister-rows
    make_tree() { make_lister_tree "$1"; }
    drive_keys lister "listed tree"
    python3 "$here/lister-check.py" "$QM_TEST_LISTER_ROWS" "$tree" || exit 1
    ;;
analyzer)
    export QM_TEST_LISTER_ROWS=$config/lister-rows QM_TEST_ANALYZER_ROWS=$config/analyzer-rows
    export QM_TEST_CHART_POINTS=$config/chart-points
    make_tree() { make_analyzer_tree "$1"; }
    # Owners are read while exploring only when the user asks for them.
    switched_on=OwnerInformation
    drive_keys analyzer "analysed tree"
    python3 "$here/analyzer-check.py" "$QM_TEST_ANALYZER_ROWS" "$QM_TEST_LISTER_ROWS" "$tree" || exit 1
    ;;
compare)
    command -v rsync >/dev/null || { echo "rsync is missing (package rsync)"; exit 1; }
    qmreport=$3
    export QM_TEST_COMPARE_ROWS=$config/compare-rows
    # Every entry dated in the past, so that a change made now differs by whole seconds.
    make_tree() {
        local tree=$1
        mkdir -p "$tree/gone folder/inner" "$tree/sub/deep"
        for name in appended deleted touched readonly same; do echo "$name" >"$tree/$name.txt"; done
        echo x >"$tree/gone folder/x"
        echo y >"$tree/gone folder/inner/y"
        echo kept >"$tree/sub/deep/kept"
        echo lower >"$tree/makefile"
        find "$tree" -exec touch -h -d '2020-01-02 03:04:05' {} +
    }
    change_tree() {
        local tree=$1
        echo more >>"$tree/appended.txt"
        rm "$tree/deleted.txt"
        echo new >"$tree/added.txt"
        touch -d '2021-05-06 07:08:09' "$tree/touched.txt"
        chmod a-w "$tree/readonly.txt"
        rm -r "$tree/gone folder"
        mkdir -p "$tree/new folder/inner"
        echo n >"$tree/new folder/inner/n"
        echo upper >"$tree/Makefile"
        echo deeper >"$tree/sub/deep/added"
    }
    tree="$config/compared tree"
    work=$config/files
    mkdir -p "$work"
    make_tree "$tree"
    "$qmreport" /s "$tree" /e "$work/before.qmf" >/dev/null || { echo "qmreport could not save the first scan"; exit 1; }
    cp -a "$tree" "$config/before state"
    change_tree "$tree"
    "$qmreport" /s "$tree" /e "$work/after.qmf" >/dev/null || { echo "qmreport could not save the second scan"; exit 1; }
    rsync -rtpni --delete "$tree/" "$config/before state/" >"$config/rsync.txt" || { echo "rsync failed"; exit 1; }
    bash "$here/../../scripts/autoclose-scan-settings.sh" "$config"
    XDG_RUNTIME_DIR=$config xvfb-run -a -n "$(free_display_start)" -s "-screen 0 1280x1024x24 -noreset" bash "$0" drive-compare "$program" "$tree" "$work"
    status=$?
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    python3 "$here/compare-check.py" "$QM_TEST_COMPARE_ROWS" "$config/rsync.txt" "$tree" || exit 1
    ;;
print)
    command -v pdftotext >/dev/null || { echo "pdftotext is missing (package poppler-utils)"; exit 1; }
    export QM_TEST_PRINT_PDF=$config/files/list.pdf
    make_tree() { # 500 files and nothing else: the list has 500 rows
        mkdir -p "$1"
        for i in $(seq 1 500); do head -c $((i * 7)) /dev/zero >"$1/$(printf 'f%03d.txt' "$i")"; done
    }
    drive_keys print "printed tree"
    python3 "$here/print-check.py" "$QM_TEST_PRINT_PDF" 500 || exit 1
    ;;
search)
    export QM_TEST_LISTER_ROWS=$config/lister-rows
    # Sizes on both sides of each bound (1 KB; 100 KB and 1024 KB) and a file of 99.01 KB,
    # whose size rounded up to whole KB would be 100.
    make_tree() {
        local tree=$1 size
        mkdir -p "$tree/small" "$tree/large/deeper"
        for size in 0 1 512 1023 1024 1025 2047; do truncate -s "$size" "$tree/small/s$size"; done
        truncate -s 1000 "$tree/small/.hidden"
        for size in 101386 102399 102400 102401 524288 1048575 1048576 1048577 2000000; do
            truncate -s "$size" "$tree/large/l$size"
        done
        truncate -s 1023 "$tree/large/deeper/also small"
    }
    drive_keys search "searched tree"
    python3 "$here/lister-check.py" sizes "$QM_TEST_LISTER_ROWS" "$tree" || exit 1
    ;;
print-failure)
    export QM_TEST_PRINT_PDF=$config/full/list.pdf
    make_tree() { # 30 files: a PDF of one page, whose failed writes the printer's engine hid
        mkdir -p "$1"
        for i in $(seq 1 30); do head -c $((i * 7)) /dev/zero >"$1/$(printf 'f%03d.txt' "$i")"; done
    }
    mkdir -p "$config/full"
    # 64 KB of which the earlier file takes 60: the new PDF cannot fit beside it.
    if mount -t tmpfs -o size=64k,mode=0755 qmtest "$config/full" 2>/dev/null; then
        trap 'umount "$config/full"; rm -rf "$config"' EXIT
    else
        echo "no tmpfs can be mounted here: a file-size limit of 8 KB stands for the full disk"
        export QM_TEST_FILE_LIMIT=8
    fi
    head -c 61440 /dev/urandom >"$QM_TEST_PRINT_PDF"
    chmod 600 "$QM_TEST_PRINT_PDF"
    before=$(md5sum <"$QM_TEST_PRINT_PDF")
    drive_keys print-failure "printed tree"
    [ "$(md5sum <"$QM_TEST_PRINT_PDF")" = "$before" ] || { echo "the earlier PDF changed"; exit 1; }
    [ "$(stat -c %a "$QM_TEST_PRINT_PDF")" = 600 ] || { echo "the earlier PDF's mode became $(stat -c %a "$QM_TEST_PRINT_PDF")"; exit 1; }
    left=$(find "$config/full" -mindepth 1 ! -path "$QM_TEST_PRINT_PDF" -printf '%P\n')
    [ -z "$left" ] || { echo "left beside the PDF: $left"; exit 1; }
    echo "the earlier PDF stayed as it was"
    ;;
zip)
    command -v unzip >/dev/null && command -v bsdtar >/dev/null || { echo "unzip or bsdtar is missing"; exit 1; }
    make_tree() { # links to a file, to a folder and to nothing; names that are not UTF-8
        mkdir -p "$1/sub" "$1/d"$'\xff'
        printf 'one' >"$1/g1.txt"
        printf 'two' >"$1/sub/g2.txt"
        printf 'latin' >"$1/caf"$'\xe9'".txt"
        printf 'raw' >"$1/d"$'\xff'"/x.txt"
        printf 'utf' >"$1/"$'\xe6\x97\xa5'".txt"
        ln -s g1.txt "$1/to file"
        ln -s sub "$1/to folder"
        ln -s no/such/thing "$1/dangling"
    }
    drive_keys zip "TREE"
    archive=$work/tree.zip
    unzip -t "$archive" || { echo "unzip -t refused the archive"; exit 1; }
    bsdtar -tvf "$archive" || { echo "bsdtar -tvf refused the archive"; exit 1; }
    expected=$(cd "$config" && find TREE \( -type f -o -type l \) | LC_ALL=C sort)
    listed=$(unzip -Z1 "$archive" | LC_ALL=C sort)
    [ "$listed" = "$expected" ] || { echo "unzip -Z1 lists:"; echo "$listed"; echo "expected:"; echo "$expected"; exit 1; }
    for link in "to file:g1.txt" "to folder:sub" "dangling:no/such/thing"; do
        name=${link%%:*} target=${link#*:}
        unzip -Z "$archive" "TREE/$name" | grep -q '^l' || { echo "TREE/$name is no link in the archive"; exit 1; }
        [ "$(unzip -p "$archive" "TREE/$name")" = "$target" ] || { echo "TREE/$name does not point to $target"; exit 1; }
    done
    mkdir "$config/unpacked" && unzip -q "$archive" -d "$config/unpacked" || { echo "unzip could not unpack"; exit 1; }
    [ "$(readlink "$config/unpacked/TREE/to folder")" = sub ] || { echo "unzip did not restore the link"; exit 1; }
    # Debian's unzip drops a 0xFF byte from names it unpacks (of zip's own archives too).
    [ "$(cat "$config/unpacked/TREE/caf"$'\xe9'".txt")" = latin ] || { echo "a name that is not UTF-8 did not come back"; exit 1; }
    echo "the archive holds $(wc -l <<<"$listed") entries as find lists them"
    ;;
drop)
    export QM_TEST_ROW_SPOTS=$config/spots
    mkdir -p "$QM_TEST_ROW_SPOTS"
    make_tree() { # folders first in the list (the largest), then the two files to drag
        mkdir -p "$1/target folder" "$1/closed folder/inner folder"
        head -c 300000 /dev/urandom >"$1/target folder/big.bin"
        head -c 200000 /dev/urandom >"$1/closed folder/inner folder/big.bin"
        head -c 5000 /dev/urandom >"$1/dragged.txt"
        head -c 4000 /dev/urandom >"$1/held.txt"
    }
    drive_keys drop "dropped tree"
    # Copies, found by find and equal to their sources, which stay.
    for pair in "dragged.txt:target folder/dragged.txt" "held.txt:closed folder/inner folder/held.txt"; do
        cmp -s "$tree/${pair%%:*}" "$tree/${pair#*:}" || { echo "${pair#*:} is no copy of ${pair%%:*}"; exit 1; }
    done
    [ "$(find "$tree" -type f | wc -l)" = 6 ] || { echo "files in the tree:"; find "$tree" -type f; exit 1; }
    ;;
refresh)
    drive_keys refresh "refreshed tree"
    got=$(reader_totals "$work/refreshed.qmf")
    [ "$got" = "$files $folders $bytes" ] || { echo "after the refresh the window holds \"$got\" (files folders bytes)"; exit 1; }
    ;;
viewer)
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)"; exit 1; }
    command -v xdotool >/dev/null || { echo "xdotool is missing (package xdotool)"; exit 1; }
    qmreport=$3
    first="$config/first tree" second="$config/odd names" work=$config/files
    make_tree "$first"
    make_lister_tree "$second"
    mkdir -p "$work"
    "$qmreport" /s "$first" /e "$work/first.qmf" >/dev/null || { echo "qmreport could not save the first scan"; exit 1; }
    "$qmreport" /s "$second" /e "$work/second.qmf" >/dev/null || { echo "qmreport could not save the second scan"; exit 1; }
    read -r files1 folders1 bytes1 < <(find_totals "$first")
    read -r files2 folders2 bytes2 < <(find_totals "$second")

    # The main program's settings with a subkey, another program's key, and the file-manager
    # entries the main program writes: the viewer leaves them all as they are.
    cat >"$config/CurrentUser.json" <<'JSON'
{
    "format": "KZRSoftware registry",
    "root": { "keys": { "SOFTWARE": { "keys": { "KZRSoftware": { "keys": {
        "QuarrymapperPro4": {
            "values": { "AutoCloseScan": { "data": 1, "type": "integer" },
                        "ShowTips": { "data": 1, "type": "integer" },
                        "Width": { "data": 700, "type": "integer" },
                        "SkinFile": { "data": "/nowhere/skin.qmskin", "type": "string" },
                        "Columns 0": { "data": "AQAAAAIAAAA=", "type": "binary" } },
            "keys": { "Analyzer": { "values": { "ChartType": { "data": 3, "type": "integer" } } } } },
        "OtherProgram": { "values": { "Kept": { "data": "as it is", "type": "string" } } }
    } } } } } },
    "version": 1
}
JSON
    cp "$config/CurrentUser.json" "$config/settings-before.json"
    mkdir -p "$XDG_DATA_HOME/kio/servicemenus" "$XDG_CONFIG_HOME/Thunar"
    echo "[Desktop Entry]" >"$XDG_DATA_HOME/kio/servicemenus/quarrymapperpro.desktop"
    echo "<actions/>" >"$XDG_CONFIG_HOME/Thunar/uca.xml"
    # Every entry of the scanned folders and of the desktop's folders (a trash among them).
    disk_state() {
        find "$first" "$second" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME/Thunar" -printf '%p\t%y %s %T@ %m %i\0' | sort -z
        cat "$XDG_DATA_HOME/kio/servicemenus/quarrymapperpro.desktop" "$XDG_CONFIG_HOME/Thunar/uca.xml"
    }
    disk_state >"$config/disk-before"
    # Files are opened through xdg-open: this one only notes that it was asked. No session
    # bus: nothing reaches the desktop's file manager.
    mkdir -p "$config/bin"
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\n' "$config" >"$config/bin/xdg-open"
    chmod +x "$config/bin/xdg-open"
    export PATH="$config/bin:$PATH"
    unset DBUS_SESSION_BUS_ADDRESS
    on_x() { XDG_RUNTIME_DIR=$config xvfb-run -a -n "$(free_display_start)" -s "-screen 0 1280x1024x24 -noreset" "$@"; }

    output=$(QM_SELF_CHECK=1 QM_TEST_COMMANDS=$config/commands on_x "$program" "$work/first.qmf" 2>&1)
    status=$?
    echo "$output"
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    grep -qx 'window: MainForm "Quarrymapper Viewer"' <<<"$output" || { echo "no main window titled Quarrymapper Viewer"; exit 1; }
    # The loaded explorations are selected, with the one scan below them.
    grep -qx 'selected: My Loaded Explorations' <<<"$output" || { echo "the loaded explorations are not selected"; exit 1; }
    grep -qx "totals: $files1 files, [0-9]* folders, $bytes1 bytes" <<<"$output" ||
        { echo "expected the totals $files1 files, $bytes1 bytes"; exit 1; }
    [ "$(grep -c '^node: ' <<<"$output")" = 1 ] || { echo "expected one loaded scan"; exit 1; }
    # The tree shows that scan's node below the expanded root, and its totals are whole.
    grep -qxF "tree row: $work/first.qmf" <<<"$output" || { echo "the tree does not show the loaded scan"; exit 1; }
    ! grep '^status: ' <<<"$output" | grep -qF '**' || { echo "the loaded totals are marked partial"; exit 1; }
    python3 "$here/viewer-check.py" commands "$config/commands" || exit 1

    output=$(QM_SELF_CHECK=1 on_x "$program" /E "$first" 2>&1)
    status=$?
    echo "$output"
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    grep -qx 'window: MainForm "Quarrymapper Viewer"' <<<"$output" || { echo "/E: no main window"; exit 1; }
    ! grep -q -e '^totals: [1-9]' -e '^totals: 0 files, [1-9]' -e '^node: /' <<<"$output" ||
        { echo "/E loaded or explored something"; exit 1; }

    on_x bash "$0" drive-viewer "$program" "$first" "$work"
    status=$?
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    echo "find: $files1 + $files2 files, $folders1 + $folders2 folders, $bytes1 + $bytes2 bytes"

    disk_state | cmp -s - "$config/disk-before" || { echo "files on disk changed"; disk_state | tr '\0' '\n'; exit 1; }
    [ ! -e "$config/opened" ] || { echo "files were opened:"; cat "$config/opened"; exit 1; }
    python3 "$here/viewer-check.py" settings "$config/settings-before.json" "$config/CurrentUser.json" || exit 1
    for other in ClassesRoot.json LocalMachine.json; do
        [ ! -e "$config/$other" ] || { echo "the viewer wrote $other"; exit 1; }
    done
    python3 "$here/viewer-check.py" saved "$work/all loaded.qmf" "$first" "$second" || exit 1
    got=$(report_totals "$work/all loaded.qmf") || { echo "qmreport could not read the saved file"; exit 1; }
    [ "$got" = "$((files1 + files2)) $((bytes1 + bytes2))" ] || { echo "qmreport /i: \"$got\" (files bytes)"; exit 1; }
    ;;
install)
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" /INSTALL
    status=$?
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    ;;
*)
    echo "unknown mode $mode"; exit 2 ;;
esac
