// Labels for texts that come from elsewhere: translations, names and paths read from disk.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace qm {

// A label that shows its text as it is, never as markup: a language file or a folder name may
// hold tags, and an image tag naming a FIFO would block the program while it draws.
QLabel* MakePlainLabel(const QString& text, QWidget* parent);

} // namespace qm
