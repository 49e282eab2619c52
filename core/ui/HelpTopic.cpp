/*
 * Finds help pages on disk and opens them in the desktop browser. HelpPagePath joins the help
 * root, the help file's base name and the topic's file name. It returns the page's canonical path
 * only when that page exists as a file, so an empty path never opens anything.
 */
#include "core/ui/HelpTopic.h"

#include "core/settings/Edition.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qm {

namespace {

// Empty until a start-up routine or a test sets one: the running edition's own then.
QString& TheHelpFileName() {
    static QString name;
    return name;
}

QString InstalledHelpRoot() {
    // The help root is resolved relative to the executable's folder, one level up.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quarrymapper/help");
}

bool OpenPage(const QString& path) {
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

void SetHelpFileName(const QString& name) {
    TheHelpFileName() = name;
}

const QString& HelpFileName() {
    static const QString pro = QStringLiteral("QuarrymapperPro.chm");
    static const QString viewer = QStringLiteral("QMViewer.chm");
    if (!TheHelpFileName().isEmpty()) return TheHelpFileName();
    return IsViewerEdition() ? viewer : pro;
}

QString HelpPagePath(const QString& helpRoot, const QString& helpFile, const QString& topic) {
    // fileName drops any folder part, so a topic "../x/page.htm" still reads page.htm from the
    // help file's own folder; "QMViewer.chm" gives the folder "QMViewer".
    const QString page = QFileInfo(topic.isEmpty() ? QStringLiteral("index.htm") : topic).fileName();
    const QString folder = QDir(helpRoot).filePath(QFileInfo(helpFile).completeBaseName());
    const QFileInfo file(QDir(folder).filePath(page));
    return !page.isEmpty() && file.isFile() ? file.canonicalFilePath() : QString();
}

QString HelpTopicPath(const QString& topic) {
    return HelpPagePath(InstalledHelpRoot(), HelpFileName(), topic);
}

bool ShowHelpTopic(const QString& topic) {
    return OpenPage(HelpTopicPath(topic));
}

bool ShowHelpContents(const QString& helpFile) {
    return OpenPage(HelpPagePath(InstalledHelpRoot(), helpFile, QString()));
}

} // namespace qm
