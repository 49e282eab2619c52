# shellcheck shell=bash
# Sourced by the window checks.
# "xdotool search" walks the X server's window tree and asks each window for its attributes.
# A window destroyed between the two (a progress window that closes, a menu) ends xdotool with
# an X error (BadWindow) and no output or half of it, which would read as "no such window"
# and let a check take a window still open for a closed one. Such a walk is done again.
windows() { # xdotool search arguments -> the ids of the windows found, one per line
    local out
    for _ in $(seq 1 100); do
        out=$(xdotool search "$@" 2>&1)
        [[ $out == *"X Error of failed request"* ]] || break
    done
    grep -E '^[0-9]+$' <<<"$out"
    return 0
}
