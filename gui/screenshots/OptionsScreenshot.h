// The options dialog on each of its pages and the skin preview alone, with sample settings,
// for the screenshot run.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

// The page names of the pictures, in the dialog's order.
inline constexpr const char* kOptionsPageNames[] = {"General",  "Size", "Icons",         "Skin",
                                                    "Language", "Font", "ExcludeFolders"};

std::unique_ptr<QWidget> MakeOptionsFormForScreenshot(int page);
std::unique_ptr<QWidget> MakeSkinPreviewFormForScreenshot();

} // namespace qm
