/*
 * Tests how translations are loaded into the global MainLang table from .klf language files and
 * from plain-text test files. Write stores bytes in a temporary folder. From wraps a path as the
 * source callback that TLanguage calls. Each test checks the outcome through Translate,
 * TranslateFormat, LoadResult and Header. ExpectEnglish checks that a failed load leaves the table
 * empty. ExpectGerman checks the rules for the German sample: the last definition wins, comment
 * lines and empty values are skipped, and an empty key is kept. The text decoder and line splitter
 * that both loaders use are tested at the end.
 */
#include "core/language/Language.h"

#include "core/language/LangPropDef.h"
#include "core/language/TextLines.h"
#include "core/streams/CRC32.h"
#include "core/streams/MemoryStream.h"
#include "core/streams/StreamUtils.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include "LanguageFileBytes.h"
#include "QtGTestPrinters.h"

namespace qm {
namespace {

using test::HeaderStrings;
using test::Klf;

// The fifth header field is left empty, and the last holds a non-ASCII letter so that its decoding
// is exercised.
const TLangHeader GermanHeader = {QStringLiteral("German"),
                                  QStringLiteral("Deutsch"),
                                  QStringLiteral("Translator"),
                                  QStringLiteral("4.12"),
                                  QString(),
                                  QStringLiteral("\u00C4 note")};

// These lines give no translation: the comment lines starting with ';', the line without '=', and
// the empty value after "OK=". Help is defined twice and "=(leer)" has an empty key.
const QString GermanText = QStringLiteral("; German texts\r\n"
                                          "Cancel=Abbrechen\r\n"
                                          ";OK=Nicht dies\r\n"
                                          "OK=\r\n"
                                          "Help=Hilfe\r\n"
                                          "no separator here\r\n"
                                          "Help=Hilfe!\r\n"
                                          "&Cancel=&Abbrechen\r\n"
                                          "=(leer)\r\n"
                                          "Size: %s=Gr\u00F6\u00DFe: %s\r\n");

class LanguageTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    TKZRWMainLang lang;
    void SetUp() override { MainLang = &lang; }
    void TearDown() override { MainLang = nullptr; }

    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static TLanguage::LangFileSource From(const QString& path) {
        return [path] { return path; };
    }
    void ExpectGerman() {
        EXPECT_EQ(Translate(QStringLiteral("Cancel")), QStringLiteral("Abbrechen"));
        EXPECT_EQ(Translate(QStringLiteral("cancel")), QStringLiteral("cancel"));
        // "OK=" has an empty value, so OK stays in English.
        EXPECT_EQ(Translate(QStringLiteral("OK")), QStringLiteral("OK"));
        // Help is defined twice and the later "Hilfe!" wins.
        EXPECT_EQ(Translate(QStringLiteral("Help")), QStringLiteral("Hilfe!"));
        // The line "=(leer)" gives the empty key a translation.
        EXPECT_EQ(Translate(QString()), QStringLiteral("(leer)"));
        EXPECT_EQ(TranslateFormat(QStringLiteral("Size: %s"), {"3 KB"}),
                  QStringLiteral("Gr\u00F6\u00DFe: 3 KB"));
        EXPECT_EQ(lang.FindTranslation(QStringLiteral("; German texts")), -1);
        EXPECT_EQ(lang.FindTranslation(QStringLiteral(";OK")), -1);
    }
    void ExpectEnglish() {
        EXPECT_EQ(lang.TranslationCount(), 0);
        EXPECT_EQ(Translate(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    }
};

TEST_F(LanguageTest, ALanguageFileTranslatesAndGivesItsNames) {
    const QString path = Write("german.klf", Klf(GermanHeader, GermanText));
    QStringList lines;
    TLangHeader header;
    EXPECT_EQ(TLanguage::ReadLanguageFile(path, &lines, &header), 0);
    EXPECT_EQ(header, GermanHeader);
    // There is one entry for each of the ten lines of GermanText, comment and malformed lines
    // included, so filtering happens only when translations are added.
    EXPECT_EQ(lines.size(), 10);
    // A null line list still reads and checks the whole file.
    EXPECT_EQ(TLanguage::ReadLanguageFile(path, nullptr, &header), 0);

    TLanguage language({}, From(path));
    EXPECT_EQ(language.LoadResult(), 0);
    EXPECT_EQ(language.Header(), GermanHeader);
    ExpectGerman();
}

TEST_F(LanguageTest, DamagedOrForeignFilesLeaveEnglish) {
    QByteArray corrupted = Klf(GermanHeader, GermanText);
    // Flipping one bit past the start of the file gives -4. This is distinct from -2 for the
    // changed signature byte below and from -1 for unreadable content.
    corrupted[25] = static_cast<char>(corrupted[25] ^ 0x01);
    QByteArray foreign = Klf(GermanHeader, GermanText);
    foreign[4] = 'X';
    struct Case {
        const char* name;
        QByteArray bytes;
        int result;
    };
    // Deflated header strings plus one translation; the cut-stream case below drops its last 8
    // bytes, so the stream ends early.
    const QByteArray deflatedHeader = test::Deflate(HeaderStrings(GermanHeader) + "Cancel=Abbrechen\n");
    const Case cases[] = {
        {"corrupted.klf", corrupted, -4},
        {"foreign.klf", foreign, -2},
        {"other-magic.klf", Klf(test::Deflate(HeaderStrings(GermanHeader)), 1), -2},
        {"empty.klf", QByteArray(), -1},
        {"short.klf", Klf(QByteArray()).left(10), -1},
        {"no-body.klf", Klf(QByteArray()), -1},
        {"not-zlib.klf", Klf(QByteArray("this is not a zlib stream at all")), -1},
        {"cut-stream.klf", Klf(deflatedHeader.left(deflatedHeader.size() - 8)), -1},
        {"few-strings.klf", Klf(test::Deflate(QByteArray("\x06German"))), -1},
        // A string that declares 65535 bytes and holds a few.
        {"long-string.klf",
         Klf(test::Deflate(QByteArray("\x7f\xff\xff"
                                      "abc",
                                      6))),
         -1},
        // Header strings, then 80 MiB of zeros packed into about 80 KB.
        {"bomb.klf", Klf(test::Deflate(HeaderStrings(GermanHeader), qint64{80} << 20)), -1},
    };
    // Every case must also leave the table empty, so a partly read file leaves no translations
    // behind.
    for (const Case& c : cases) {
        const QString path = Write(c.name, c.bytes);
        QStringList lines;
        EXPECT_EQ(TLanguage::ReadLanguageFile(path, &lines), c.result) << c.name;
        TLanguage language({}, From(path));
        EXPECT_EQ(language.LoadResult(), c.result) << c.name;
        ExpectEnglish();
    }
    // A missing file reads as -1, the same as an empty or truncated one.
    EXPECT_EQ(TLanguage::ReadLanguageFile(dir.path() + QStringLiteral("/missing.klf"), nullptr), -1);
}

TEST_F(LanguageTest, TestFilesLoadInEveryEncodingAndLineEnding) {
    auto utf16le = QStringEncoder(QStringConverter::Utf16LE);
    auto utf16be = QStringEncoder(QStringConverter::Utf16BE);
    // The same text with LF and with CR line ends, for the cases below.
    const QString lf = QString(GermanText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString cr = QString(GermanText).replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"utf8-bom.txt", "\xEF\xBB\xBF" + GermanText.toUtf8()},
        {"utf8.txt", lf.toUtf8()},
        {"utf16le-bom.txt", "\xFF\xFE" + QByteArray(utf16le(cr))},
        {"utf16be-bom.txt", "\xFE\xFF" + QByteArray(utf16be(GermanText))},
        {"cp1252.txt", GermanText.toLatin1()},
    };
    for (const Case& c : cases) {
        lang.Clear();
        const QString path = Write(c.name, c.bytes);
        // A test file wins over the configured language file.
        TLanguage language({QStringLiteral("/X"), QStringLiteral("/testlang"), path},
                           From(QStringLiteral("/no/such/file.klf")));
        // A test file carries no header, so Header stays default-constructed.
        EXPECT_EQ(language.LoadResult(), 0) << c.name;
        EXPECT_EQ(language.Header(), TLangHeader()) << c.name;
        ExpectGerman();
    }
}

TEST_F(LanguageTest, AMissingTestFileOrNoFileAtAllLeavesEnglish) {
    // The flag matches whatever its case, and the named test file is missing, so the load fails
    // with -1 without asking a source.
    TLanguage missing({QStringLiteral("/TESTLANG"), dir.path() + QStringLiteral("/missing.txt")}, nullptr);
    EXPECT_EQ(missing.LoadResult(), -1);
    ExpectEnglish();
    // An empty path from the source means no language file is set. That counts as success (0) with
    // English texts, unlike a missing test file (-1).
    TLanguage noFile({QStringLiteral("/TESTLANG")}, From(QString()));
    EXPECT_EQ(noFile.LoadResult(), 0);
    ExpectEnglish();
}

TEST_F(LanguageTest, TranslationsAreCutTo255Characters) {
    const QString path =
        Write("long.txt", "Long=" + QByteArray(300, 'x') + "\nEmoji=" + QByteArray(254, 'y') +
                              QStringLiteral("\U0001F600").toUtf8());
    TLanguage language({QStringLiteral("/TESTLANG"), path}, nullptr);
    // The 300 x's are cut to 255.
    EXPECT_EQ(Translate(QStringLiteral("Long")), QString(255, QLatin1Char('x')));
    // 254 y's plus an emoji of two UTF-16 units make 256. Cutting at 255 would split the pair, so
    // the whole emoji goes, leaving 254.
    EXPECT_EQ(Translate(QStringLiteral("Emoji")), QString(254, QLatin1Char('y')));
}

struct CountingApplier : LangApplier {
    int applied = 0;
    void ApplyLanguage() override { ++applied; }
};

TEST_F(LanguageTest, WindowTextsAreTranslatedAndAppliedToTheFormsThatExist) {
    CountingApplier form;
    lang.RegisterLang(&form);
    const QString path = Write("german.txt", GermanText.toUtf8());
    TLanguage language({QStringLiteral("/TESTLANG"), path}, nullptr);
    EXPECT_EQ(form.applied, 2);
    const TLangPropertyLines* cancel =
        lang.FindProperties(QStringLiteral("TProgressForm"), QStringLiteral("CancelButton"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_EQ(cancel->size(), 1);
    EXPECT_EQ(cancel->at(0).Name, QStringLiteral("Caption"));
    // The "&Cancel=&Abbrechen" text line also sets the progress form's cancel button caption, so
    // window texts come from the same translations.
    EXPECT_EQ(cancel->at(0).Value, QStringLiteral("&Abbrechen"));
    // Every built-in row is in the tables, in English where there is no translation.
    for (const TLangPropDef& row : LangPropDefs()) {
        const TLangPropertyLines* lines =
            lang.FindProperties(QLatin1String(row.FormClass), QLatin1String(row.Component));
        ASSERT_NE(lines, nullptr) << row.FormClass << '.' << row.Component;
    }
    // lang is a fixture member that outlives form, so form must leave the register before it is
    // destroyed at the end of the test.
    lang.UnregisterLang(&form);
}

TEST(TextLines, DecodesWithoutAMarkAsUtf8OrWindows1252) {
    EXPECT_EQ(DecodeText("Gr\xC3\xB6\xC3\x9F"
                         "e"),
              QStringLiteral("Gr\u00F6\u00DFe"));
    // These bytes are not valid UTF-8, so they are read as Windows-1252, where 0x80 is the euro
    // sign and 0x9C is œ.
    EXPECT_EQ(DecodeText("Gr\xF6\xDF"
                         "e \x80 \x9C"),
              QStringLiteral("Gr\u00F6\u00DFe \u20AC \u0153"));
    // A little-endian mark, then "A" as two bytes and a lone "B" byte.
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE"
                                    "A\0B",
                                    5)),
              QStringLiteral("A")); // odd trailing byte dropped
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd\r\n\r\ne")),
              (QStringList{"a", "b", "c", "d", "", "e"}));
    // A trailing break adds no empty last line, while an empty line in the middle is kept, as the
    // "\r\n\r\n" above shows.
    EXPECT_EQ(SplitLines(QStringLiteral("a\n")), QStringList{"a"});
    EXPECT_EQ(SplitLines(QString()), QStringList());
}

} // namespace
} // namespace qm
