/*
 * Loads both saved scans into one new compare root inside the progress runner. It stops at the
 * first file that fails and keeps the outcome in LastResult.
 */
#include "gui/tools/compare/CompareLoad.h"

#include "core/language/KZRWLang.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/scanning/ProgressManager.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ExplorationLoad.h"

namespace qm {

std::unique_ptr<TCompareRootItem> TCompareLoad::Load(QWidget* owner, const QString& file1,
                                                     const QString& file2) const {
    auto root = std::make_unique<TCompareRootItem>(Translate(QStringLiteral("My Compare")));
    // The result stays the cancelled code if the runner never runs the task, so a cancel before
    // loading returns null.
    int result = kLoadCancelled;
    QString failed = file1;
    mode_t foundKind = 0;
    RunProgress(owner, LoadingTexts(file1), [&](IProgressWindow&) {
        const QString files[2] = {file1, file2};
        for (int side = 0; side < 2; ++side) {
            failed = files[side];
            // The texts follow the file being loaded only while a progress window exists.
            if (ProgressManager && ProgressManager->Form()) {
                const TProgressTexts texts = LoadingTexts(failed);
                ProgressManager->SetTexts(texts.Caption, texts.Line1, texts.Line2);
            }
            result = root->LoadFromFile(failed, side, &foundKind);
            if (result != kLoadOK) return;
        }
    });
    LastResult = result;
    if (result == kLoadOK) return root;
    // The partly loaded tree is freed before any error box appears, and an empty message shows no
    // box.
    root.reset();
    const QString message = LoadFailureMessage(result, failed, foundKind);
    if (!message.isEmpty()) Ask(message, Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
    return nullptr;
}

} // namespace qm
