/*
 * Checks qmreport's command-line layer piece by piece: splitting one command string into numbered
 * parameters, reading a switch's report number, checking a path's form, applying option letters to
 * a TReportOption with numbered clash errors, and converting text to and from a named character
 * set. Each test builds its input directly, so no report is run.
 */
#include "report/CommandLine.h"
#include "report/CharsetCodec.h"
#include "report/Param.h"
#include "report/PathChecks.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Parameter 0 is the program's own name, so the list starts at 1 and the count is inclusive.
QStringList ParamsOf(const TCommandLine& line) {
    QStringList params;
    for (int i = 1; i <= line.CommandLineParamCount(); ++i)
        params << line.CommandLineParam(i);
    return params;
}

TEST(CommandLine, TokenizerHandlesQuotesBlanksAndEmptyPairs) {
    // Quotes group words and are dropped even mid-token, so a"b c"d becomes ab cd; runs of spaces
    // and a tab both separate tokens, and the "" pair between blanks adds no parameter.
    const TCommandLine line(QStringLiteral("\"/usr/bin/qm report\" /s  \"my folder\"\t/r1 a\"b c\"d \"\" x"));
    EXPECT_EQ(line.CommandLineParam(0), QStringLiteral("/usr/bin/qm report"));
    EXPECT_EQ(ParamsOf(line), (QStringList{"/s", "my folder", "/r1", "ab cd", "x"}));
    // Asking past the last parameter gives an empty string.
    EXPECT_TRUE(line.CommandLineParam(9).isEmpty());
    // An empty token ends the count; a NUL ends the line.
    EXPECT_EQ(TCommandLine(QStringLiteral("p a \"\"\"")).CommandLineParamCount(), 1);
    EXPECT_EQ(
        TCommandLine(QStringLiteral("p a") + QChar(u'\0') + QStringLiteral(" b")).CommandLineParamCount(), 1);
}

TEST(CommandLine, ArgumentsComeBackAsParameters) {
    const QStringList arguments = {
        "qmreport", "/s", "/home/my folder/", "/r1", "tab\there", "line\nbreak", "caf\u00e9", "/c1", "1-2"};
    // Each argument is kept whole, so a blank, tab, newline or non-ASCII letter inside one comes
    // back unchanged, while an empty argument is dropped rather than counted.
    const TCommandLine line = TCommandLine::FromArguments(arguments);
    EXPECT_EQ(line.CommandLineParam(0), QStringLiteral("qmreport"));
    EXPECT_EQ(ParamsOf(line), arguments.mid(1));
    EXPECT_EQ(ParamsOf(TCommandLine::FromArguments({"qmreport", "", "/s", "c"})), (QStringList{"/s", "c"}));
}

TEST(CommandLine, ReportNumberOfSwitch) {
    const TCommandLine line(QStringLiteral("p /r12 /o /cx /s1 /R019"));
    // Indexes are parameter numbers: /o and /cx carry no digits and give 0, /s1 shows any letter
    // works, and /R019 that case and a leading zero are ignored.
    EXPECT_EQ(line.ReportNumberOfSwitch(1), 12);
    EXPECT_EQ(line.ReportNumberOfSwitch(2), 0);
    EXPECT_EQ(line.ReportNumberOfSwitch(3), 0);
    EXPECT_EQ(line.ReportNumberOfSwitch(4), 1);
    EXPECT_EQ(line.ReportNumberOfSwitch(5), 19);
}

TEST(PathChecks, IsValidPathFormat) {
    // A drive letter alone, with a colon or with a rooted path, a server-and-share name and an
    // absolute slash path pass; a drive-relative path, a digit drive, a server without share, the
    // empty string and relative paths fail.
    const std::pair<const char*, bool> cases[] = {
        {"c", true},      {"c:", true},    {"c:\\data", true}, {"\\\\server\\share", true},
        {"/", true},      {"/home", true}, {"c:data", false},  {"1:\\x", false},
        {"\\\\a", false}, {"", false},     {"data", false},    {"./data", false},
    };
    for (const auto& [path, valid] : cases)
        EXPECT_EQ(IsValidPathFormat(QString::fromLatin1(path)), valid) << path;
}

TEST(OptionLetters, TableOfLettersAndClashes) {
    struct Case {
        int report;
        const char* letters;
        int error;
        const char* argument;
        const char* format;
        char unit;
    };
    // Error 9 names two clashing letters in the argument, 10 a repeated letter and 11 an unknown
    // one; letters count in either case, no letters leave format X and unit B, and for report 19 a
    // second digit is a repeat.
    const Case cases[] = {
        {1, "TU", 0, "", "TU", 'B'},        {1, "t8", 0, "", "T8", 'B'},
        {1, "F8", 0, "", "F8", 'B'},        {1, "KX", 0, "", "X", 'K'},
        {1, "", 0, "", "X", 'B'},           {1, "UT", 9, "U and  ", "", ' '},
        {1, "X8", 9, "8 and X", "", ' '},   {1, "XC", 9, "C and X", "", ' '},
        {1, "XUU", 9, "U and XU", "", ' '}, {1, "KM", 9, "M and K", "", ' '},
        {1, "II", 10, "I", "", ' '},        {1, "QQ", 10, "Q", "", ' '},
        {1, "Z", 11, "Z", "", ' '},         {1, "3", 9, "3", "", ' '},
        {19, "34", 10, "4", "", ' '},
    };
    for (const Case& c : cases) {
        TReportOption option;
        option.Report = c.report;
        QString argument;
        EXPECT_EQ(ApplyOptionLetters(option, QString::fromLatin1(c.letters), &argument), c.error)
            << c.letters;
        EXPECT_EQ(argument, QString::fromLatin1(c.argument)) << c.letters;
        if (c.error == 0) {
            EXPECT_EQ(option.FileFormat, QString::fromLatin1(c.format)) << c.letters;
            EXPECT_EQ(option.NumberFormat, QLatin1Char(c.unit)) << c.letters;
        }
    }
    TReportOption duplicates;
    duplicates.Report = 19;
    QString argument;
    // For report 19 the digit sets the duplicates mode, and the six letters turn the three Include
    // flags off and the quoting and append flags on.
    EXPECT_EQ(ApplyOptionLetters(duplicates, QStringLiteral("ieoqya3"), &argument), 0);
    EXPECT_EQ(duplicates.DuplicatesMode, 3);
    EXPECT_FALSE(duplicates.IncludeTitles || duplicates.IncludeHeaders || duplicates.IncludeTotals);
    EXPECT_TRUE(duplicates.QuoteAll && duplicates.EmptyAsQuotes && duplicates.Append);
    TReportOption plain;
    plain.Report = 19;
    EXPECT_EQ(ApplyOptionLetters(plain, QStringLiteral("C"), &argument), 0);
    EXPECT_EQ(plain.DuplicatesMode, 1);
}

TEST(CharsetCodec, MissingCharactersBecomeQuestionMarks) {
    // The euro sign and the emoji each become one question mark in Latin-1 and ASCII, though the
    // emoji takes two UTF-16 units; an unknown charset encodes as ASCII does.
    const QString text = QStringLiteral("caf\u00e9 \u20ac \U0001F600 x");
    EXPECT_EQ(EncodeText(text, "UTF-8"), text.toUtf8());
    EXPECT_EQ(EncodeText(text, "ISO-8859-1"), QByteArray("caf\xe9 ? ? x"));
    EXPECT_EQ(EncodeText(text, "ANSI_X3.4-1968"), QByteArray("caf? ? ? x"));
    EXPECT_EQ(EncodeText(text, "no-such-charset"), QByteArray("caf? ? ? x"));
    EXPECT_EQ(DecodeText(QByteArray("caf\xe9"), "ISO-8859-1"), QStringLiteral("caf\u00e9"));
}

} // namespace
} // namespace qm
