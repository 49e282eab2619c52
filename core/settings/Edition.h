// The edition of the running program: the product name that export footers, print titles and
// windows show. Each program sets it once in its start-up routine, before anything is written.
#pragma once

#include <QString>

namespace qm {

inline constexpr const char* kProductPro = "Quarrymapper Pro 4.12";
inline constexpr const char* kProductViewer = "Quarrymapper Viewer 4.12";
inline constexpr const char* kProductReport = "Quarrymapper Report Generator 4.12";

// The GUI editions' titles (application title, main window caption, the About window) and the
// version that the About window shows.
inline constexpr const char* kTitlePro = "Quarrymapper Pro";
inline constexpr const char* kTitleViewer = "Quarrymapper Viewer";
inline constexpr const char* kVersion = "4.12";

// The main program's name until a start-up routine sets another.
const QString& ProductName();
void SetProductName(const QString& name);

// The GUI edition's title: the main program's until a start-up routine sets another.
const QString& ProgramTitle();
void SetProgramTitle(const QString& title);

// True in the viewer edition, which opens saved scans only: explores nothing, changes no file.
bool IsViewerEdition();

// The registry key of the running edition's own settings: the viewer keeps its own.
QString EditionProgramKey();

} // namespace qm
