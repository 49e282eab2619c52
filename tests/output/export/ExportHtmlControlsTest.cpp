// The HTML page is written in Windows-1252, which shows the bytes 0x80 to 0x9F as printable
// characters: a C1 control in a name must not turn into one of them.
#include "output/export/ExportData.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(HtmlText, ControlCharactersFromDeleteToC1EndAreReplaced) {
    struct Case {
        char16_t in;
        const char* out;
    };
    const Case cases[] = {
        {u'~', "~"},        {0x7F, "&#65533;"}, {0x80, "&#65533;"}, {0x85, "&#65533;"},
        {0x9F, "&#65533;"}, {0xA0, "\u00A0"},   {0xE9, "\u00E9"},
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("a") + QChar(c.in) + QStringLiteral("b");
        EXPECT_EQ(TExportData::HtmlText(text),
                  QStringLiteral("a") + QString::fromUtf8(c.out) + QStringLiteral("b"))
            << "U+" << std::hex << int(c.in);
    }
}

} // namespace
} // namespace qm
