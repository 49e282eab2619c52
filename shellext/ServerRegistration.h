// The extension's own entries in the classes settings: its class id with its description,
// library path, threading model and program id, and the program id pointing back at it.
// The entries that make a file manager use it are the main program's business.
#pragma once

#include <QString>

namespace qm {

// "{30578CB8-F212-4BCD-839C-C23EF1525D38}"
QString ExtensionClassIdText();
// The program id: the library's name, a point and the class name.
QString ExtensionProgramId();

// Both return false when the settings could not be written.
bool RegisterExtension(const QString& libraryPath);
bool UnregisterExtension();

// The path of the loaded extension library.
QString ExtensionLibraryPath();

} // namespace qm
