// The checks of the input paths that qmreport is given: their written form, and whether the
// drive or folder to scan is there. Linux has no drive letters: a folder is an absolute
// path (a mount point included); Windows forms stay valid for paths inside saved scans.
#pragma once

#include "report/Console.h"

#include <QString>

namespace qm {

// A drive letter ("c", "c:", "c:\..."), a share ("\\server\share", 5 characters at least)
// or an absolute Linux path ("/...").
bool IsValidPathFormat(const QString& path);

// Whether a path begins with a separator ('/' or '\'), and the separator it uses.
bool BeginsWithSeparator(const QString& path);
QChar PathSeparatorOf(const QString& path);

// A drive to scan by its letter; no letter names a drive here, so the skip line is printed
// and false returned.
bool CheckDriveExists(TConsole& console, const QString& letter);

// A folder to scan: an absolute path to an existing folder (its bytes as given, see
// platform/LosslessText.h); otherwise the skip line is printed and false returned.
bool CheckFolderExists(TConsole& console, const QString& path);

} // namespace qm
