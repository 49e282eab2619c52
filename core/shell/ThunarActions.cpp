#include "core/shell/ThunarActions.h"

#include "core/shell/ReplaceFile.h"
#include "platform/RegularFile.h"

#include <QBuffer>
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

void WriteAction(QXmlStreamWriter& writer, const TThunarAction& action) {
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeStartElement(QStringLiteral("action"));
    const auto field = [&writer](const char* name, const QString& text) {
        writer.writeCharacters(QStringLiteral("\n\t"));
        writer.writeTextElement(QLatin1String(name), text);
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
}

// Copies the document token by token, leaving out our old actions and putting the new ones
// at the end of the root element. The blank text between the root's children is held back
// until the next child shows whether it stays, so a removed action takes its line break with
// it and rewriting the file again and again never lets it grow.
QByteArray RewriteActions(const QByteArray& xml, const std::vector<bool>& ours,
                          const std::vector<TThunarAction>& actions) {
    QByteArray output;
    QBuffer buffer(&output);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    QXmlStreamReader reader(xml);
    int depth = 0;
    size_t actionIndex = 0;
    int skipUntilDepth = -1; // inside one of our old actions: its depth
    QString heldSpace;
    while (!reader.atEnd()) {
        reader.readNext();
        if (depth == 1 && skipUntilDepth < 0 && reader.isWhitespace()) {
            heldSpace += reader.text();
            continue;
        }
        if (reader.isStartElement()) {
            ++depth;
            if (IsActionStart(reader, depth) && ours[actionIndex++]) skipUntilDepth = depth;
        }
        const bool closesRoot = reader.isEndElement() && depth == 1;
        if (!heldSpace.isEmpty() && skipUntilDepth < 0 && !closesRoot) writer.writeCharacters(heldSpace);
        heldSpace.clear(); // written, or gone with the action it stood before
        if (closesRoot) {
            for (const TThunarAction& action : actions)
                WriteAction(writer, action);
            writer.writeCharacters(QStringLiteral("\n"));
        }
        if (skipUntilDepth < 0) writer.writeCurrentToken(reader);
        if (reader.isStartDocument()) writer.writeCharacters(QStringLiteral("\n"));
        if (reader.isEndElement()) {
            if (depth == skipUntilDepth) skipUntilDepth = -1;
            --depth;
        }
    }
    return output;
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
