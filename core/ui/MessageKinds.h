// The numbering every caller of the common message box uses: the kind of message, the set
// of buttons (bits) and the result (the pressed button).
#pragma once

namespace qm {

namespace MsgKind {
inline constexpr int Warning = 0;
inline constexpr int Error = 1;
inline constexpr int Information = 2;
inline constexpr int Confirm = 3;
} // namespace MsgKind

namespace MsgButton {
inline constexpr int Yes = 1 << 0;
inline constexpr int No = 1 << 1;
inline constexpr int OK = 1 << 2;
inline constexpr int Cancel = 1 << 3;
inline constexpr int Abort = 1 << 4;
inline constexpr int Retry = 1 << 5;
inline constexpr int Ignore = 1 << 6;
inline constexpr int All = 1 << 7;
inline constexpr int NoToAll = 1 << 8;
inline constexpr int YesToAll = 1 << 9;
// Accepted but shows no button: no message of the program offers help.
inline constexpr int Help = 1 << 10;
// No button either: Enter answers No, not Yes. Every question whose Yes destroys data (deletes
// for good, replaces a file, drops a stored report) carries it.
inline constexpr int DefaultNo = 1 << 11;
// The sets the callers combine.
inline constexpr int YesNo = Yes | No;
inline constexpr int YesNoCancel = Yes | No | Cancel;
} // namespace MsgButton

namespace MsgResult {
inline constexpr int None = 0;
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int All = 8;
inline constexpr int NoToAll = 9;
inline constexpr int YesToAll = 10;
} // namespace MsgResult

} // namespace qm
