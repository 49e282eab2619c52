/*
 * Tests CodePage, which turns a QString into the bytes of a named code page. A default-built
 * CodePage gives Windows-1252, and any character the page lacks becomes one '?'. Encode can take a
 * byte limit and then keeps only whole characters. An unknown page name throws std::runtime_error.
 * LocaleName reports the code page of the current LC_CTYPE locale.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace qm;

TEST(CodePage, EncodesWindows1252AndReplacesWhatItCannotHold) {
    const CodePage ansi;
    struct Case {
        QString text;
        std::string bytes;
    };
    const Case cases[] = {
        {QString(), ""},
        {QStringLiteral("plain"), "plain"},
        {QString::fromUtf8("caf\xC3\xA9"), "caf\xE9"},
        {QString::fromUtf8("\xE2\x82\xAC 5"), "\x80 5"}, // euro sign
        {QString::fromUtf8("a\xE4\xB8\xAD"
                           "b"),
         "a?b"},                                           // CJK: no best fit
        {QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y"},  // one '?' for a surrogate pair
        {QString(QChar(0xD800)) + QLatin1Char('z'), "?z"}, // lone surrogate
        {QString::fromUtf8("\xC5\x81\xC3\xB3"
                           "d\xC5\xBA"),
         "?\xF3"
         "d?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansi.Encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(CodePage, OtherCodePagesAndUnknownNames) {
    // CP1250 holds Ł and ź, which Windows-1252 turned into '?', so here every character keeps its
    // own byte.
    const CodePage latin2("CP1250");
    EXPECT_EQ(latin2.Encode(QString::fromUtf8("\xC5\x81\xC3\xB3"
                                              "d\xC5\xBA")),
              "\xA3\xF3"
              "d\x9F");
    EXPECT_THROW(CodePage("NO-SUCH-CODE-PAGE"), std::runtime_error);
}

// The locale's character set is the code page of text files; the plain C locale, which names
// none, counts as UTF-8.
TEST(CodePage, TheLocalesCodePage) {
    // The copy is needed because the pointer setlocale returns can be overwritten by the next
    // setlocale call. The locale is restored at the end so later tests see the original.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    const struct {
        const char* Locale;
        const char* Name;
    } cases[] = {{"C.UTF-8", "UTF-8"}, {"C", "UTF-8"}, {"POSIX", "UTF-8"}};
    for (const auto& c : cases) {
        ASSERT_NE(std::setlocale(LC_CTYPE, c.Locale), nullptr) << c.Locale;
        EXPECT_EQ(CodePage::LocaleName(), c.Name) << c.Locale;
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

// With a limit, the first characters whose bytes fit: never half a character.
TEST(CodePage, ALimitCutsOnACharacterBoundary) {
    // Limit counts output bytes. For example, "ab中cd" with a limit of 4 gives "ab?c", because '?'
    // takes one byte. In UTF-8, "abé" with a limit of 3 gives "ab", because é needs bytes 3 and 4.
    const struct {
        const char* Page;
        QString Text;
        size_t Limit;
        std::string Bytes;
    } cases[] = {
        {"WINDOWS-1252", QStringLiteral("abcdef"), 4, "abcd"},
        {"WINDOWS-1252", QString::fromUtf8("ab\xC3\xA9\xE4\xB8\xAD"), 3, "ab\xE9"},
        {"WINDOWS-1252", QString::fromUtf8("ab\xE4\xB8\xAD"
                                           "cd"),
         4, "ab?c"},
        {"UTF-8", QString::fromUtf8("ab\xC3\xA9"), 3, "ab"},
        {"UTF-8", QString::fromUtf8("ab\xC3\xA9"), 4, "ab\xC3\xA9"},
        {"UTF-8", QString::fromUtf8("a\xF0\x9F\x98\x80"), 4, "a"},
        {"UTF-8", QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"), 5, "\xE6\x97\xA5"},
        {"UTF-8", QStringLiteral("abc"), 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePage(c.Page).Encode(c.Text, c.Limit), c.Bytes) << c.Page << " " << c.Limit;
}
