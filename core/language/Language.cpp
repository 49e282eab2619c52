/*
 * Loads a language when constructed. The lines come either from a plain text file named after
 * /TESTLANG or from a packed language file whose start, CRC and compressed body are checked. Each
 * "english=translation" line becomes a translation, and then the built-in window texts are
 * translated and stored. A failed read leaves only the built-in texts, in English, and its code is
 * kept as the load result.
 */
#include "core/language/Language.h"

#include "core/streams/CRCFileStream.h"
#include "core/language/LangPropDef.h"
#include "core/streams/StreamUtils.h"
#include "core/language/TextLines.h"
#include "core/streams/ZDecompressionStream.h"

#include <QFile>

namespace qm {

TLanguage* Language = nullptr;

namespace {

constexpr qint64 BlockSize = 32768;
constexpr qsizetype MaxTranslationLength = 255;

// Reads a stream to its end in blocks, refusing more than the cap.
QByteArray ReadRest(TStream& stream, qint64 cap) {
    QByteArray data;
    QByteArray block(BlockSize, Qt::Uninitialized);
    for (qint64 got; (got = stream.Read(block.data(), BlockSize)) > 0;) {
        // The size is checked before appending, so the data never grows past the cap.
        if (data.size() + got > cap) throw EStreamError("Text too large");
        data.append(block.constData(), got);
    }
    return data;
}

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// At most 255 UTF-16 units, never ending inside a surrogate pair.
QString CutTranslation(const QString& text) {
    if (text.size() <= MaxTranslationLength) return text;
    QString cut = text.left(MaxTranslationLength);
    // A text of 300 units with a high surrogate at unit 255 is cut to 254 units, which leaves the
    // whole pair out rather than splitting it.
    if (cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}

} // namespace

TLanguage::TLanguage(QStringList parameters, LangFileSource langFile)
    : FParameters(std::move(parameters)), FLangFile(std::move(langFile)) {
    LoadLanguage();
}

QString TLanguage::TestFileParameter() const {
    // The switch matches in any case. The next parameter names the file, and a switch given last
    // yields no test file.
    for (qsizetype i = 0; i < FParameters.size(); ++i)
        if (FParameters.at(i).compare(QLatin1String("/TESTLANG"), Qt::CaseInsensitive) == 0)
            return i + 1 < FParameters.size() ? FParameters.at(i + 1) : QString();
    return QString();
}

int TLanguage::LoadLanguage() {
    FLangDefine.Clear();
    FHeader = {};
    QStringList lines;
    int result = 0;
    const QString testFile = TestFileParameter();
    if (!testFile.isEmpty()) {
        try {
            TFileStream stream(NativePath(testFile), FileMode::OpenRead);
            lines = TextLinesFromBytes(ReadRest(stream, MaxTextSize));
        } catch (const std::exception&) {
            result = -1;
        }
    } else if (const QString langFile = FLangFile ? FLangFile() : QString(); !langFile.isEmpty()) {
        result = ReadLanguageFile(langFile, &lines, &FHeader);
    }
    // Translations go in before the built-in window texts because those texts are passed through
    // Translate.
    if (result == 0) AddTranslations(lines);
    FLangDefine.ApplyAll();
    AddBuiltInWindowTexts();
    FLangDefine.ApplyAll();
    FLoadResult = result;
    return result;
}

void TLanguage::AddTranslations(const QStringList& lines) {
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char(';'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Only the first '=' splits, so an English key cannot contain one while a translation can.
        // Empty translations are dropped, so the English text stays.
        if (equals < 0) continue;
        const QString translation = CutTranslation(line.mid(equals + 1));
        if (!translation.isEmpty()) FLangDefine.AddTranslation(line.left(equals), translation);
    }
}

void TLanguage::AddBuiltInWindowTexts() {
    const std::span<const TLangPropDef> rows = LangPropDefs();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        FLangDefine.AddProperty(QLatin1String(row->FormClass), QLatin1String(row->Component),
                                QLatin1String(row->Property), Translate(QString::fromUtf8(row->English)));
}

int TLanguage::ReadLanguageFile(const QString& path, QStringList* lines, TLangHeader* header) {
    try {
        TCRCFileStream stream(NativePath(path), FileMode::OpenRead);
        // Failure codes are -2 for a wrong start, -4 for a CRC mismatch and -1 for any thrown
        // error.
        if (stream.ReadU32() != Magic1 || stream.ReadU32() != Magic2) return -2;
        stream.ReadU32(); // two fields the reader does not use
        stream.ReadU32();
        const uint32_t storedCRC = stream.ReadU32();
        const qint64 bodyStart = stream.Position();
        // The CRC covers the rest of the file; reading then resumes at the start of the body.
        if (stream.ComputeRestCRC() != storedCRC) return -4;
        stream.Seek(bodyStart, SeekOrigin::Begin);

        TZDecompressionStream body(stream, MaxTextSize);
        TLangHeader strings;
        for (QString& text : strings)
            text = TStreamUtils::ReadWideString(body);
        if (lines) *lines = TextLinesFromBytes(ReadRest(body, MaxTextSize));
        // The header is handed over only after every read has succeeded, so a failure leaves the
        // caller's header as it was.
        if (header) *header = std::move(strings);
        return 0;
    } catch (const std::exception&) {
        return -1; // broken data, failed reads, or memory refused
    }
}

} // namespace qm
