/*
 * Tests the translation table and the global Translate helpers. Texts are looked up by exact,
 * case-sensitive key. A translated format string falls back to English when its placeholders do
 * not fit. Form properties are grouped by form class and component, ignoring case. Registered
 * appliers run starting from the last one registered. MainLangTest points the global MainLang at
 * its own table for each test and sets it back to null afterwards, so a test outside the fixture
 * sees no table at all.
 */
#include "core/language/KZRWLang.h"

#include <gtest/gtest.h>

#include "QtGTestPrinters.h"

namespace qm {
namespace {

class MainLangTest : public ::testing::Test {
  protected:
    TKZRWMainLang lang;
    void SetUp() override { MainLang = &lang; }
    void TearDown() override { MainLang = nullptr; }
};

TEST(TranslateWithoutTables, OnlyReplacesLineBreaks) {
    ASSERT_EQ(MainLang, nullptr);
    // With no table, only the escapes \n and \N become CR LF; any other backslash sequence, such
    // as \x, stays as written.
    EXPECT_EQ(Translate(QStringLiteral("One\\nTwo\\NThree\\x")), QStringLiteral("One\r\nTwo\r\nThree\\x"));
    EXPECT_EQ(TranslateFormat(QStringLiteral("%d files\\n"), {3}), QStringLiteral("3 files\r\n"));
}

TEST_F(MainLangTest, KeysAreCaseSensitiveAndTheLastDefinitionWins) {
    lang.AddTranslation(QStringLiteral("Cancel"), QStringLiteral("Annuler"));
    lang.AddTranslation(QStringLiteral("OK"), QStringLiteral("D'accord"));
    lang.AddTranslation(QStringLiteral("Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(Translate(QStringLiteral("Cancel")), QStringLiteral("Abbrechen"));
    EXPECT_EQ(Translate(QStringLiteral("cancel")), QStringLiteral("cancel"));
    EXPECT_EQ(Translate(QStringLiteral("Cancel ")), QStringLiteral("Cancel "));
    // Adding a key that is already present replaces its value instead of adding a row, so the
    // count is 2 and Cancel keeps index 0.
    EXPECT_EQ(lang.TranslationCount(), 2);
    EXPECT_EQ(lang.FindTranslation(QStringLiteral("Cancel")), 0);
    EXPECT_EQ(lang.FindTranslation(QStringLiteral("OK")), 1);
    EXPECT_EQ(lang.FindTranslation(QStringLiteral("Can")), -1);
    lang.Clear();
    EXPECT_EQ(Translate(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
}

TEST_F(MainLangTest, LooksUpAmongManyKeys) {
    // Keys are added in descending order, so lookup must not depend on the order in which keys
    // were inserted.
    for (int i = 999; i >= 0; --i)
        lang.AddTranslation(QString::number(i), QStringLiteral("T%1").arg(i));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(lang.Translate(QString::number(i)), QStringLiteral("T%1").arg(i));
    EXPECT_EQ(lang.FindTranslation(QStringLiteral("1000")), -1);
}

TEST_F(MainLangTest, TranslatedFormatsFallBackToEnglishWhenTheyDoNotFit) {
    lang.AddTranslation(QStringLiteral("%s files"), QStringLiteral("%s Dateien"));
    lang.AddTranslation(QStringLiteral("%s folders"), QStringLiteral("%d Ordner %s %s"));
    lang.AddTranslation(QStringLiteral("Line\\nbreak %s"), QStringLiteral("Zeilen\\numbruch %s"));
    EXPECT_EQ(TranslateFormat(QStringLiteral("%s files"), {"12"}), QStringLiteral("12 Dateien"));
    // The German text for "%s folders" holds a %d and three %s, which does not match the single
    // string argument, so the English text is formatted instead.
    EXPECT_EQ(TranslateFormat(QStringLiteral("%s folders"), {"12"}), QStringLiteral("12 folders"));
    EXPECT_EQ(TranslateFormat(QStringLiteral("Line\\nbreak %s"), {"x"}),
              QStringLiteral("Zeilen\r\numbruch x"));
}

TEST_F(MainLangTest, PropertiesIgnoreCaseAndReplaceTheSameProperty) {
    lang.AddProperty(QStringLiteral("TMainForm"), QStringLiteral("nil"), QStringLiteral("Caption"),
                     QStringLiteral("A"));
    lang.AddProperty(QStringLiteral("TMainForm"), QStringLiteral("nil"), QStringLiteral("Hint"),
                     QStringLiteral("H"));
    lang.AddProperty(QStringLiteral("tmainform"), QStringLiteral("NIL"), QStringLiteral("caption"),
                     QStringLiteral("B"));
    const TLangPropertyLines* lines = lang.FindProperties(QStringLiteral("TMAINFORM"), QStringLiteral("Nil"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 2);
    EXPECT_EQ(lines->at(0).Name, QStringLiteral("Hint"));
    // The third call matches Caption by class, component and name ignoring case and replaces it;
    // the replacement now comes after Hint and keeps the new call's spelling and value.
    EXPECT_EQ(lines->at(1).Name, QStringLiteral("caption"));
    EXPECT_EQ(lines->at(1).Value, QStringLiteral("B"));
    EXPECT_EQ(lang.FindProperties(QStringLiteral("TMainForm"), QStringLiteral("Other")), nullptr);
    EXPECT_EQ(lang.FindProperties(QStringLiteral("TOtherForm"), QStringLiteral("nil")), nullptr);
}

// Logs its id when applied, then runs `during`, if set, so a test can change the registrations in
// the middle of a pass.
struct RecordingApplier : LangApplier {
    std::vector<int>* log;
    int id;
    std::function<void()> during;
    RecordingApplier(std::vector<int>* l, int i) : log(l), id(i) {}
    void ApplyLanguage() override {
        log->push_back(id);
        if (during) during();
    }
};

TEST_F(MainLangTest, AppliesLastRegisteredFirstAndSkipsAppliersGoneMeanwhile) {
    std::vector<int> log;
    RecordingApplier first(&log, 1), second(&log, 2), third(&log, 3);
    lang.RegisterLang(&first);
    lang.RegisterLang(&second);
    lang.RegisterLang(&third);
    // Registering the same applier twice leaves it registered once, as the log below shows only
    // one 3.
    lang.RegisterLang(&third);
    third.during = [&] { lang.UnregisterLang(&second); };
    // third runs first, being last registered, and unregisters second; the pass then skips second,
    // so only 3 and 1 are logged.
    lang.ApplyAll();
    EXPECT_EQ(log, (std::vector<int>{3, 1}));
    TKZRWLangDefine define;
    log.clear();
    // A separate TKZRWLangDefine reaches the same registered appliers, so the register is not held
    // by each object.
    define.ApplyAll();
    EXPECT_EQ(log, (std::vector<int>{3, 1}));
}

} // namespace
} // namespace qm
