/*
 * Builds three analyzer dialogs with sample content, each returned as a widget the caller owns.
 * The options dialog gets its column set from a small subclass, so the set lives as long as the
 * dialog, and its tab is chosen once the event loop runs after the dialog is shown. The custom
 * report dialog is emptied and then filled with two extension reports in the text form that Spec
 * builds.
 */
#include "gui/screenshots/AnalyzerDialogScreenshots.h"

#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/tools/analyzer/AnalyzerCustomForm.h"
#include "gui/tools/analyzer/AnalyzerCustomNewForm.h"
#include "gui/tools/analyzer/AnalyzerOptionForm.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace qm {

namespace {

// The dialog keeps the sample column set of its Columns tab alive as long as itself.
class SampleAnalyzerOptionForm : public TAnalyzerOptionForm {
  public:
    // Nine columns for the Date page; the last argument, 7, is the visible count, as in the
    // columns screenshot's groups.
    TColumnGroup Columns{nullptr,
                         QStringLiteral("Date"),
                         {kColDateRange, kColCFileCount, kColCSpace, kColLWFileCount, kColLWSpace,
                          kColLAFileCount, kColLASpace, kColCFileCountPercent, kColCSpacePercent},
                         7};
};

// Each part is followed by U+0001. So "Archives" with ".ZIP" gives "Archives", U+0001, ".ZIP",
// U+0001, and an empty list gives the name with one separator.
QString Spec(const QString& name, const QStringList& items) {
    QString spec = name + QChar(0x0001);
    for (const QString& item : items)
        spec += item + QChar(0x0001);
    return spec;
}

} // namespace

std::unique_ptr<QWidget> MakeAnalyzerOptionFormForScreenshot(int tab) {
    // Creates the column catalogue only when it is absent, before the sample column group is used.
    if (!ColumnList) CreateColumnList({});
    auto form = std::make_unique<SampleAnalyzerOptionForm>();
    form->Prepare(2, form->Columns);
    // Showing the dialog opens its first tab; the tab of the picture is chosen right after.
    if (auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("TabControl")))
        QTimer::singleShot(0, tabs, [tabs, tab] { tabs->setCurrentIndex(tab); });
    return form;
}

std::unique_ptr<QWidget> MakeAnalyzerCustomFormForScreenshot() {
    auto form = std::make_unique<TAnalyzerCustomForm>();
    form->SetIsType(false);
    // Cleared first so the list holds only the two samples, and index 0, Pictures, is selected
    // below.
    form->ClearReports();
    form->AddReportSpec(Spec(QStringLiteral("Pictures"), {".JPG", ".PNG", ".GIF", ".WEBP", ".SVG", ".RAW"}));
    form->AddReportSpec(Spec(QStringLiteral("Archives"), {".ZIP", ".TAR", ".GZ", ".XZ", ".7Z"}));
    form->SelectReport(0);
    form->Prepare();
    return form;
}

std::unique_ptr<QWidget> MakeAnalyzerCustomNewFormForScreenshot() {
    auto form = std::make_unique<TAnalyzerCustomNewForm>();
    if (auto* edit = form->findChild<QLineEdit*>(QStringLiteral("Edit1")))
        edit->setText(QStringLiteral("Videos"));
    return form;
}

} // namespace qm
