// The program's help: HTML pages installed beside the programs, one folder per help file
// (share/quarrymapper/help/<help file's base name>/ under the installation prefix), a page per
// topic and index.htm as the table of contents. Help buttons open a page in the desktop's
// browser; when the help is not installed they do nothing.
#pragma once

#include <QString>

namespace qm {

// The help file of the running program: the edition's own ("QuarrymapperPro.chm",
// "QMViewer.chm") unless one was set (an empty name goes back to it); only its base name is used.
void SetHelpFileName(const QString& name);
const QString& HelpFileName();

// The page of a topic below `helpRoot` (the folder that holds one folder per help file), or
// an empty text when it is missing. A topic names a page, never a path: only its file name counts.
QString HelpPagePath(const QString& helpRoot, const QString& helpFile, const QString& topic);

// The installed page of a topic ("fileqmf.htm"; empty for the table of contents), or an empty
// text when it is not installed.
QString HelpTopicPath(const QString& topic);

// Opens the topic's page; false when it is not installed or could not be opened.
bool ShowHelpTopic(const QString& topic);
// Opens the table of contents of another installed help file ("QMScan.chm"); false as above.
bool ShowHelpContents(const QString& helpFile);

} // namespace qm
