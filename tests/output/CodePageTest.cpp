#include "platform/CodePage.h"

#include <gtest/gtest.h>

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
    const CodePage latin2("CP1250");
    EXPECT_EQ(latin2.Encode(QString::fromUtf8("\xC5\x81\xC3\xB3"
                                              "d\xC5\xBA")),
              "\xA3\xF3"
              "d\x9F");
    EXPECT_THROW(CodePage("NO-SUCH-CODE-PAGE"), std::runtime_error);
}
