#include "core/shell/ThunarActions.h"

#include "core/shell/ReplaceFile.h"
#include "platform/RegularFile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdlib>
#include <sys/stat.h>

namespace qm {

namespace {

constexpr uint64_t MaxActionFileSize = uint64_t{16} << 20;

bool IsActionStart(const QXmlStreamReader& reader, int depth) {
    return reader.isStartElement() && depth == 2 && reader.name() == QLatin1String("action");
}

// For each <action> directly below the root, in order: whether its unique id is ours.
bool FindOurActions(const QByteArray& xml, const QString& idPrefix, std::vector<bool>& ours) {
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool inUniqueId = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (IsActionStart(reader, depth)) ours.push_back(false);
            inUniqueId = depth == 3 && reader.name() == QLatin1String("unique-id") && !ours.empty();
        } else if (reader.isEndElement()) {
            --depth;
            inUniqueId = false;
        } else if (reader.isCharacters() && inUniqueId) {
            if (reader.text().trimmed().startsWith(idPrefix)) ours.back() = true;
        }
    }
    return !reader.hasError() && depth == 0;
}

// One action as Thunar lays it out, after a line break.
QString ActionText(const TThunarAction& action) {
    QString text;
    QXmlStreamWriter writer(&text);
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeStartElement(QStringLiteral("action"));
    const auto field = [&writer](const char* name, const QString& value) {
        writer.writeCharacters(QStringLiteral("\n\t"));
        writer.writeTextElement(QLatin1String(name), value);
    };
    field("icon", action.Icon);
    field("name", action.Name);
    field("unique-id", action.UniqueId);
    field("command", action.Command);
    field("description", action.Description);
    field("patterns", QStringLiteral("*"));
    writer.writeCharacters(QStringLiteral("\n\t"));
    writer.writeEmptyElement(QStringLiteral("directories"));
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeEndElement();
    return text;
}

// Copies the document's own text, leaving out our old actions, each with the blank text
// before it, and putting the new ones after the root's last child. Everything else keeps its
// bytes (entities, empty elements, line ends), so the user's file comes back as it was once
// ours are gone, and rewriting it again and again never lets it grow.
QByteArray RewriteActions(const QByteArray& xml, const std::vector<bool>& ours,
                          const std::vector<TThunarAction>& actions) {
    // The decoding drops a byte order mark: it is put back in front.
    const QByteArray mark = xml.startsWith("\xEF\xBB\xBF") ? xml.first(3) : QByteArray();
    const QString text = QString::fromUtf8(xml.sliced(mark.size()));
    QXmlStreamReader reader(text);
    QString output;
    qsizetype copied = 0;      // the text before it is in the output or left out
    qsizetype blankFrom = -1;  // where the blank text before the root's next child begins
    int depth = 0;
    size_t actionIndex = 0;
    while (!reader.atEnd()) {
        const qsizetype tokenStart = reader.characterOffset();
        reader.readNext();
        if (depth == 1 && reader.isWhitespace()) {
            if (blankFrom < 0) blankFrom = tokenStart;
            continue;
        }
        const qsizetype before = blankFrom >= 0 ? blankFrom : tokenStart;
        blankFrom = -1;
        if (reader.isStartElement()) {
            ++depth;
            if (IsActionStart(reader, depth) && ours[actionIndex++]) {
                output += text.mid(copied, before - copied);
                reader.skipCurrentElement();
                --depth;
                copied = reader.characterOffset();
            }
        } else if (reader.isEndElement()) {
            if (depth-- != 1 || actions.empty()) continue;
            output += text.mid(copied, before - copied);
            copied = before;
            // A root written as one empty tag is opened for the actions and closed after them.
            const bool emptyRoot = tokenStart == reader.characterOffset();
            if (emptyRoot) {
                output.chop(2); // "/>"
                output += QLatin1Char('>');
            }
            for (const TThunarAction& action : actions)
                output += ActionText(action);
            if (emptyRoot) output += QStringLiteral("\n</") + reader.qualifiedName().toString() + QLatin1Char('>');
        }
    }
    return mark + (output + text.mid(copied)).toUtf8();
}

} // namespace

bool UpdateThunarActions(const std::string& ucaPath, const QString& idPrefix,
                         const std::vector<TThunarAction>& actions) {
    const std::optional<std::string> content = ReadSmallRegularFile(ucaPath, MaxActionFileSize);
    if (!content) return false;
    const QByteArray xml = QByteArray::fromStdString(*content);
    std::vector<bool> ours;
    if (!FindOurActions(xml, idPrefix, ours)) return false;
    // A linked action file (kept with the user's other settings elsewhere) stays a link: the
    // file it names is the one replaced.
    char* resolved = realpath(ucaPath.c_str(), nullptr);
    if (!resolved) return false;
    const std::string target = resolved;
    free(resolved);
    struct stat status {};
    const mode_t mode = stat(target.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0644;
    return ReplaceFileContent(target, RewriteActions(xml, ours, actions), mode) == 0;
}

} // namespace qm
