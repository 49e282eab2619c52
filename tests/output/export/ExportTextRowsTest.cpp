// Names on Linux may hold line feeds, carriage returns and tabs. The comma-separated file
// quotes such values; the tab-separated and fixed-column files, which have no quoting, write
// them as blanks, so every row stays one line with its columns in place. Ordinary values give
// the very bytes they always gave, in every format.
#include "ExportTestSupport.h"
#include "platform/CodePage.h"

#include <QCryptographicHash>

namespace qm::test {
namespace {

class TextRows : public ExportTest {
  protected:
    std::string Sha256(const std::string& bytes) {
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    }
};

// Digests of each format's file for the fixture's ordinary names (commas, quotes, Latin-1 and
// other non-ASCII letters), taken from the writers before names with line breaks were handled;
// those of "C", "T" and "F" since they write the locale's UTF-8 rather than Windows-1252.
TEST_F(TextRows, OrdinaryValuesKeepTheirBytesInEveryFormat) {
    AddFile(FRoot.get(), "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD.txt", 100);
    AddFile(FRoot.get(), "with blanks  .txt", 0);
    FRoot->RecomputeTotals();
    FRows.push_back(FRoot->GetChild(FRoot->GetChildCount() - 2));
    FRows.push_back(FRoot->GetChild(FRoot->GetChildCount() - 1));
    struct Case {
        const char* format;
        bool quoteAll;
        const char* digest;
    };
    const Case cases[] = {
        {"C", false, "7e9ecbe179ebfdb71528745e96d7b039fd4a801c6dc64dfdb99a2b0f79d88890"},
        {"C", true, "3e39f49f06b5e18730a4be509bcfcc527e6f49b4eab09ba7510c7047279115c9"},
        {"T", false, "c9d749530b14496992c949b77a4e95b991ddebfb6c439f9676869c51d22bb26e"},
        {"TU", false, "7f27576b50521710e228c61cd3355ba2fec46e4373cd99e970c8e28a02f3f80c"},
        {"T8", false, "3f1dfccc1ba11f458d21d8e376748b2abd5dc18943705a0fa084d663c2e114ed"},
        {"F", false, "ab045aafe79ebd2915da961065dfdb2e96c19d94916d6ba662aa8ab2b4413300"},
        {"FU", false, "e4b593574f19b92162b828254e0b8c13b06bbc0853ebfc6b056c505b8a22d506"},
        {"F8", false, "d0b4b355ee1da795d56acc67e4a4f159e2c2757332b3102426269dbbc4c398a9"},
        {"D", false, "5a1fa991dee21f331f3ea269449ded1701d0b49b059e66dc8a3ec655765eca0e"},
        {"W", false, "1e03060487699df781e555e855c084e0792c8cc3dc7e3ac9e8b4a27730e9ec52"},
        {"X", false, "44aa7f0d19d604796f4a6032407e4e13257d444b48947876855244033471d594"},
        {"L", false, "1b664089ecab63914dd85a980b38ef439a0653e3f794249939235dab7744ecb3"},
        {"XU", false, "113dfd0d13ecb8273abd5c8f0ef1afce991c04a246f84dbf56712756547895bc"},
    };
    for (const Case& c : cases) {
        FJob.QuoteAll = c.quoteAll;
        FJob.EmptyAsQuotes = c.quoteAll;
        const std::string bytes = Export(QString::fromLatin1(c.format), QStringLiteral("ordinary"));
        EXPECT_EQ(FJob.ResultCode, kExportDone) << c.format;
        EXPECT_EQ(Sha256(bytes), c.digest) << c.format << (c.quoteAll ? " quoting all" : "");
    }
}

// "ANSI" text files are in the locale's character set (UTF-8 here), so names outside
// Windows-1252 stay themselves; another code page set for the job replaces what it lacks.
TEST_F(TextRows, AnsiTextFilesAreInTheLocalesCodePage) {
    const std::vector<TColumnObject> rows = {
        AddFile(FRoot.get(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB.txt", 3),
        AddFile(FRoot.get(), "caf\xC3\xA9 \xE2\x82\xAC", 4)};
    const TColumnGroup columns(nullptr, QStringLiteral("Export"), std::vector<int32_t>{kColName}, -1);
    FJob.Rows = &rows;
    FJob.Columns = &columns;
    FJob.IncludeTitles = false;
    FJob.IncludeHeaders = false;
    const QString japanese = QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB.txt");
    const QString latin = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC");
    struct Case {
        const char* Format;
        const char* Page; // empty: the locale's
        std::string Expected;
    };
    const auto lines = [](const QStringList& texts, const char* page) {
        return CodePage(*page ? page : "UTF-8").Encode(texts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    const Case cases[] = {
        {"C", "", lines({japanese, latin, QString(), kFooter}, "")},
        {"T", "", lines({japanese, latin, QString(), kFooter}, "")},
        {"F", "", lines({japanese, latin + QString(5, u' '), QString(), kFooter}, "")},
        {"C", "ISO-8859-15", "???????.txt\r\ncaf\xE9 \xA4\r\n\r\n" + kFooter.toStdString() + "\r\n"},
    };
    for (const Case& c : cases) {
        FJob.TextCodePage = c.Page;
        EXPECT_EQ(Hex(Export(QString::fromLatin1(c.Format))), Hex(c.Expected)) << c.Format << " " << c.Page;
    }
}

TEST_F(TextRows, LineBreaksAndTabsInNamesKeepOneLinePerRow) {
    const std::vector<TColumnObject> rows = {
        AddFile(FRoot.get(), "l\nf.txt", 3), AddFile(FRoot.get(), "c\rr.txt", 4),
        AddFile(FRoot.get(), "t\tb.txt", 5), AddFile(FRoot.get(), "a\r\n\"q\".txt", 6)};
    const TColumnGroup columns(nullptr, QStringLiteral("Export"), std::vector<int32_t>{kColName, kColSize},
                               -1);
    FJob.Rows = &rows;
    FJob.Columns = &columns;
    FJob.Subtitle = QStringLiteral("/d\nx/");
    struct Case {
        const char* format;
        QStringList lines;
    };
    const Case cases[] = {
        {"C",
         {"15/03/2023 12:00:00,", "Files of,", "\"/d\nx/\",", "", "Name,Size (B)", "\"l\nf.txt\",3",
          "\"c\rr.txt\",4", "t\tb.txt,5", "\"a\r\n\"\"q\"\".txt\",6", "", kFooter + ","}},
        {"T",
         {"15/03/2023 12:00:00", "Files of", "/d x/", "", "Name\tSize (B)", "l f.txt\t3", "c r.txt\t4",
          "t b.txt\t5", "a  \"q\".txt\t6", "", kFooter}},
        {"F",
         {"15/03/2023 12:00:00", "Files of", "/d x/", "", "Name       Size", "========== ====",
          "l f.txt       3", "c r.txt       4", "t b.txt       5", "a  \"q\".txt    6", "", kFooter}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Export(QString::fromLatin1(c.format))), Hex(AnsiLines(c.lines))) << c.format;
}

} // namespace
} // namespace qm::test
