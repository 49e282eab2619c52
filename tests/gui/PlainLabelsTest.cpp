// Texts a language file gives are data from elsewhere: a label shows them as they are, never
// as markup (an image tag naming a FIFO would hang the program while it draws).
#include "TempConfigDir.h"
#include "core/language/KZRWLang.h"
#include "gui/app/ProgramStartup.h"
#include "gui/columns/ColumnsSingleForm.h"
#include "gui/dialogs/CustomLevelForm.h"
#include "gui/dialogs/SaveForm.h"
#include "gui/dialogs/TipsForm.h"
#include "gui/main/MainForm.h"
#include "gui/options/OptionsForm.h"
#include "gui/search/SearchForm.h"
#include "output/ui/PreviewForm.h"
#include "output/ui/PrintChartForm.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace qm;

namespace {

const QString Markup = QStringLiteral("<img src=\"/nonexistent/image.png\"><h1>Tree</h1>");

// Every label of the window that shows a text shows it as plain text.
void CheckLabels(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            QVERIFY2(label->textFormat() == Qt::PlainText,
                     qPrintable(window.objectName() + QLatin1Char('/') + label->objectName() +
                                QStringLiteral(": ") + label->text()));
}

} // namespace

class PlainLabelsTest : public QObject {
    Q_OBJECT

  private slots:
    void translatedLabelsShowMarkupAsText() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        for (const char* english :
             {"Tree View", " Path: ", "&Custom level of subfolders:", "What do you want to save?",
              "Did you know...", "&Wide of the selected column (in pixels):", "mm"})
            MainLang->AddTranslation(QString::fromLatin1(english), Markup);
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<TMainForm>());
        windows.push_back(std::make_unique<TCustomLevelForm>());
        windows.push_back(std::make_unique<TSaveForm>());
        windows.push_back(std::make_unique<TTipsForm>());
        windows.push_back(std::make_unique<TOptionsForm>());
        windows.push_back(std::make_unique<TSearchForm>());
        windows.push_back(std::make_unique<TColumnsSingleForm>());
        windows.push_back(std::make_unique<TPrintChartForm>());
        windows.push_back(std::make_unique<TPreviewForm>());
        int shown = 0;
        for (const auto& window : windows) {
            CheckLabels(*window);
            for (const QLabel* label : window->findChildren<QLabel*>())
                if (label->text() == Markup) ++shown;
        }
        QVERIFY2(shown >= 5, qPrintable(QString::number(shown))); // the translations reached labels
    }
};

QM_TEST_MAIN(PlainLabelsTest)
#include "PlainLabelsTest.moc"
