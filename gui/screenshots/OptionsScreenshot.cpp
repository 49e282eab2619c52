/*
 * Builds the options dialog with sample values on a chosen page, and the skin preview with the
 * built-in skin, for the screenshot run.
 */
#include "gui/screenshots/OptionsScreenshot.h"

#include "gui/options/OptionsForm.h"
#include "gui/options/SkinPreviewForm.h"

#include <QTabWidget>
#include <QTimer>

namespace qm {

std::unique_ptr<QWidget> MakeOptionsFormForScreenshot(int page) {
    auto form = std::make_unique<TOptionsForm>();
    TOptionsValues values;
    values.OwnerInformation = true;
    // Three exclude paths, each ending in a CR LF line break.
    values.ExcludeText = QStringLiteral("/BACKUP/\r\n/.cache/\r\n/node_modules/\r\n");
    values.ExcludeActive = true;
    form->SetValues(values);
    // Showing the dialog opens its first page; the page of the picture is chosen right after.
    if (auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1")))
        QTimer::singleShot(0, pages, [pages, page] { pages->setCurrentIndex(page); });
    return form;
}

std::unique_ptr<QWidget> MakeSkinPreviewFormForScreenshot() {
    auto preview = std::make_unique<TSkinPreviewForm>();
    TSkinData skin;
    // If the built-in skin fails to load, the preview is still returned, without a skin shown.
    if (skin.LoadFromFile(BuiltInSkinPath())) preview->ShowSkin(skin, false);
    preview->resize(260, 200);
    return preview;
}

} // namespace qm
