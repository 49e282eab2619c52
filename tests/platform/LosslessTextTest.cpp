#include "platform/LosslessText.h"

#include "RandomNames.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(LosslessText, EveryByteStringComesBackUnchanged) {
    std::vector<std::string> samples = {
        "",
        "plain/ascii",
        "/tmp/a\xff",
        "/tmp/a\xfe/b",
        "\xC3\xA9t\xC3\xA9",     // valid: été
        "\xC3",                  // truncated sequence
        "\xED\xA0\x80",          // an encoded surrogate
        "\xC0\xAF",              // overlong '/'
        "\xF4\x90\x80\x80",      // above U+10FFFF
        "\xF0\x90\x82\x80",      // U+10080: its low surrogate is in the carried range
        "\xF0\x90\x82\x80\x80",  // ... and a stray byte after it
        "\xED\xB2\x80",          // U+DC80 written out as UTF-8 (invalid)
        std::string("nul\0in", 6),
    };
    for (const std::string& name : test::RandomNames(400, 7))
        samples.push_back(name);
    for (const std::string& bytes : samples) {
        const QString text = LosslessDecode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        EXPECT_EQ(LosslessEncode(text).toStdString(), bytes);
        // What people see holds no carried byte, and valid text is unchanged.
        const QString shown = DisplayText(text);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i].isLowSurrogate()) {
                EXPECT_TRUE(i > 0 && shown[i - 1].isHighSurrogate()) << bytes;
            }
        }
    }
}

TEST(LosslessText, ValidTextDecodesAsUtf8AndStrayBytesShowAsReplacement) {
    const QByteArray valid = "/home/\xC3\xA9t\xC3\xA9/\xF0\x9F\x98\x80";
    EXPECT_EQ(LosslessDecode(valid), QString::fromUtf8(valid));
    EXPECT_EQ(DisplayText(LosslessDecode(valid)), QString::fromUtf8(valid));
    const QString latin = LosslessDecode("caf\xE9");
    EXPECT_EQ(latin.size(), 4);
    EXPECT_NE(latin, LosslessDecode("caf\xE8"));
    EXPECT_EQ(DisplayText(latin), QStringLiteral("caf\uFFFD"));
    // A surrogate that carries no byte cannot come back as one.
    EXPECT_EQ(LosslessEncode(QString(QChar(0xD800))), QString(QChar(0xD800)).toUtf8());
}

} // namespace
} // namespace qm
