#include "core/shell/ThunarActions.h"

#include "core/language/KZRWLang.h"
#include "platform/writes/FileReplacement.h"
#include "platform/LosslessText.h"
#include "platform/Process.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace qm {

namespace {

constexpr uint64_t MaxActionFileSize = uint64_t{16} << 20;

bool IsActionStart(const QXmlStreamReader& reader, int depth) {
    return reader.isStartElement() && depth == 2 && reader.name() == QLatin1String("action");
}

// The text as the XML reader takes it. Thunar writes its declaration with the encoding before
// the version, which the reader refuses; the file is UTF-8 whatever the order, so the
// declaration is blanked for reading (same length, so offsets into the text stay true). A
// declaration of another encoding is not ours to rewrite: nothing.
std::optional<QString> ReadableXml(const QString& text) {
    if (!text.startsWith(QLatin1String("<?xml"))) return text;
    const qsizetype end = text.indexOf(QLatin1String("?>"));
    if (end < 0) return text; // the XML reader says what is wrong
    const QString declaration = text.left(end + 2);
    static const QRegularExpression encoding(QStringLiteral("\\bencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = encoding.match(declaration);
    if (match.hasMatch() && match.captured(1).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return QString(end + 2, u' ') + text.mid(end + 2);
}

// The text as the XML reader can take it: each carried byte (a lone surrogate, which XML
// refuses) stands in as U+FFFD, one unit for one, so offsets into the text stay true.
QString WithoutCarriedBytes(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate()))
            text[i] = QChar::ReplacementCharacter;
    return text;
}

// Where a start tag that ends at tagEnd begins, with the blank text before it: removing that
// range takes the element's line with it.
qsizetype StartWithLeadingSpace(const QString& text, qsizetype tagEnd) {
    qsizetype start = text.lastIndexOf(u'<', tagEnd - 1);
    while (start > 0 && text[start - 1].isSpace())
        --start;
    return start;
}

// What the rewrite changes: the ranges of our old actions, and where the new ones go.
struct TActionSplice {
    std::vector<std::pair<qsizetype, qsizetype>> Removed; // [from, to), in order
    qsizetype InsertAt = -1;
    bool RootIsEmptyElement = false; // <actions/>: the insertion opens and closes it
};

// Finds our actions (unique id starting with idPrefix) directly below the root, and the place
// for new ones: before the blank text that precedes the root's end tag.
std::optional<TActionSplice> FindOurActions(const QString& text, const QString& idPrefix, QString& error) {
    QXmlStreamReader reader(WithoutCarriedBytes(text));
    TActionSplice splice;
    int depth = 0;
    bool inUniqueId = false;
    qsizetype actionStart = -1;
    bool actionIsOurs = false;
    qsizetype rootStartEnd = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 1) rootStartEnd = reader.characterOffset();
            if (IsActionStart(reader, depth)) {
                actionStart = StartWithLeadingSpace(text, reader.characterOffset());
                actionIsOurs = false;
            }
            inUniqueId = depth == 3 && actionStart >= 0 && reader.name() == QLatin1String("unique-id");
        } else if (reader.isEndElement()) {
            if (depth == 2 && actionStart >= 0) {
                if (actionIsOurs) splice.Removed.emplace_back(actionStart, reader.characterOffset());
                actionStart = -1;
            }
            if (depth == 1) {
                const qsizetype end = reader.characterOffset();
                splice.RootIsEmptyElement = end == rootStartEnd;
                splice.InsertAt = splice.RootIsEmptyElement ? end - 2 : StartWithLeadingSpace(text, end);
            }
            --depth;
            inUniqueId = false;
        } else if (reader.isCharacters() && inUniqueId) {
            if (reader.text().trimmed().startsWith(idPrefix)) actionIsOurs = true;
        }
    }
    if (reader.hasError() || depth != 0 || splice.InsertAt < 0) {
        error = reader.hasError() ? TranslateFormat(QStringLiteral("not well-formed XML (line %d: %s)"),
                                                    {reader.lineNumber(), reader.errorString()})
                                  : Translate(QStringLiteral("not well-formed XML"));
        return std::nullopt;
    }
    return splice;
}

// Our actions laid out as Thunar lays out its own, each on its lines.
QString ActionsText(const std::vector<TThunarAction>& actions) {
    QString text;
    QXmlStreamWriter writer(&text);
    for (const TThunarAction& action : actions) {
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
    }
    return text;
}

// The file with our old actions cut out and the new ones put in; every other byte stays.
QString RewriteActions(const QString& text, const TActionSplice& splice,
                       const std::vector<TThunarAction>& actions) {
    QString output;
    qsizetype copied = 0;
    for (const auto& [from, to] : splice.Removed) {
        output += QStringView(text).mid(copied, from - copied);
        copied = to;
    }
    output += QStringView(text).mid(copied, splice.InsertAt - copied);
    if (splice.RootIsEmptyElement) {
        // "<actions/>" becomes "<actions>...</actions>".
        if (!actions.empty())
            output += u'>' + ActionsText(actions) + QStringLiteral("\n</actions>");
        else
            output += QStringLiteral("/>");
        output += QStringView(text).mid(splice.InsertAt + 2);
    } else {
        output += ActionsText(actions);
        output += QStringView(text).mid(splice.InsertAt);
    }
    return output;
}

} // namespace

QString UpdateThunarActions(const std::string& ucaPath, const QString& idPrefix,
                            const std::vector<TThunarAction>& actions) {
    const auto cannot = [&ucaPath](const QString& reason) {
        return TranslateFormat(QStringLiteral("Cannot change \"%s\": %s."),
                               {QFile::decodeName(ucaPath.c_str()), reason});
    };
    // Missing, or below a file of the user's named like Thunar's folder: no action file.
    struct stat status {};
    if (stat(ucaPath.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? QString()
                                                   : cannot(QString::fromStdString(ErrorText(errno)));
    if (!S_ISREG(status.st_mode)) return cannot(Translate(QStringLiteral("not a regular file")));
    if (static_cast<uint64_t>(status.st_size) > MaxActionFileSize)
        return cannot(Translate(QStringLiteral("larger than 16 MiB")));
    errno = 0;
    const std::optional<std::string> content = ReadSmallRegularFile(ucaPath, MaxActionFileSize);
    if (!content) return cannot(QString::fromStdString(ErrorText(errno ? errno : EIO)));
    const QByteArray bytes = QByteArray::fromStdString(*content);
    // Nothing of ours to take out: the file is not touched, whatever it holds.
    if (actions.empty() && !bytes.contains(idPrefix.toUtf8())) return QString();
    // Decoding drops a byte order mark; it is put back in front when the file is written.
    const QByteArray mark = bytes.startsWith("\xEF\xBB\xBF") ? bytes.first(3) : QByteArray();
    // Bytes that are not UTF-8 (a name typed in another character set) ride through the edit
    // as carried bytes and are written back as they were.
    const QString text = LosslessDecode(QByteArrayView(bytes).sliced(mark.size()));
    const std::optional<QString> readable = ReadableXml(text);
    if (!readable) return cannot(Translate(QStringLiteral("it declares another encoding than UTF-8")));
    QString error;
    const std::optional<TActionSplice> splice = FindOurActions(*readable, idPrefix, error);
    if (!splice) return cannot(error);
    // A linked action file (kept with the user's other settings elsewhere) stays a link: the
    // file it names is the one replaced, with its mode.
    QString message;
    ReplaceFileContents(
        ucaPath, (mark + LosslessEncode(RewriteActions(text, *splice, actions))).toStdString(), &message);
    return message;
}

} // namespace qm
