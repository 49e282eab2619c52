// The extension's texts follow the language the user chose for the main program, and a new
// choice takes effect with the next menu.
#include "ExtensionFixture.h"

namespace qm::test {
namespace {

using TranslationTest = ExtensionFixture;

std::vector<std::string> Captions(const ExtensionLibrary& library) {
    IContextMenu* menu = library.NewMenu();
    RecordingMenu shell;
    menu->QueryContextMenu(&shell, 0, 1, 6, CMF_NORMAL);
    char help[300] = {};
    menu->GetCommandString(2, GCS_HELPTEXTA, nullptr, help, sizeof help);
    menu->Release();
    std::vector<std::string> captions;
    for (const MenuEntry& item : shell.Children.at(0)->Entries)
        captions.push_back(item.Text);
    captions.push_back(help);
    return captions;
}

TEST_F(TranslationTest, TextsFollowTheChosenLanguageFile) {
    const std::vector<std::string> english = {
        "Explore...", "Analyzer...", "File Lister...",
        "Export...",  "Print...",    "Explore the selected folder and run Analyzer"};
    EXPECT_EQ(Captions(library), english);

    ChooseLanguage(
        "german.klf",
        QStringLiteral("; Kontextmenü\r\n"
                       "Explore...=Erkunden...\r\n"
                       ";Analyzer...=not this\r\n"
                       "File Lister...=\r\n"
                       "Export...=Print...\r\n"
                       "Print...=Drucken...\r\n"
                       "Explore...=second line for the same text\r\n"
                       "Explore the selected folder and run Analyzer=Analyse \u00FCber \"$x\"\r\n"));
    // An empty translation and a comment change nothing; a translation that equals another
    // English text is not translated again.
    const std::vector<std::string> german = {"Erkunden...", "Analyzer...", "File Lister...",
                                             "Print...",    "Drucken...",  "Analyse \u00FCber \"$x\""};
    EXPECT_EQ(Captions(library), german);
    // The library stays loaded; a new choice reaches the next menu, and so does going back.
    ChooseLanguage("french.klf", QStringLiteral("Explore...=Explorer...\r\n"));
    EXPECT_EQ(Captions(library).front(), "Explorer...");
    ChooseLanguageFile(QString());
    EXPECT_EQ(Captions(library), english);
}

TEST_F(TranslationTest, AFileThatCannotBeReadLeavesEnglish) {
    ChooseLanguageFile(config.Path() + QStringLiteral("/missing.klf"));
    EXPECT_EQ(Captions(library).front(), "Explore...");
    QFile broken(config.Path() + QStringLiteral("/broken.klf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(Klf(QByteArray("not a zlib stream")));
    broken.close();
    ChooseLanguageFile(broken.fileName());
    EXPECT_EQ(Captions(library).front(), "Explore...");
}

TEST_F(TranslationTest, ATranslationKeepsAtMost255Characters) {
    ChooseLanguage("long.klf", QStringLiteral("Explore...=") + QString(254, QLatin1Char('x')) +
                                   QStringLiteral("\U0001F4C1tail\r\nPrint...=") +
                                   QString(300, QLatin1Char('y')));
    const std::vector<std::string> captions = Captions(library);
    // The 255th character would be the first half of a pair: the pair goes whole.
    EXPECT_EQ(captions[0], std::string(254, 'x'));
    EXPECT_EQ(captions[4], std::string(255, 'y'));
}

} // namespace
} // namespace qm::test
