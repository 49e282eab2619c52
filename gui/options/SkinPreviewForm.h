// A small sample of controls drawn with one skin, shown inside the options dialog so the
// user sees a skin before choosing it: two pages, a group with a radio button and two check
// boxes, a button and a scroll bar. It holds its own skin and never changes the program's.
#pragma once

#include "core/ui/SkinData.h"

#include <QWidget>

namespace qm {

class TSkinPreviewForm : public QWidget {
    Q_OBJECT
  public:
    explicit TSkinPreviewForm(QWidget* parent = nullptr);

    // Draws the sample with the skin (windows and all when skinForms); false, showing
    // nothing new, when the skin is empty.
    bool ShowSkin(const TSkinData& skin, bool skinForms);
    const TSkinData& SkinData() const { return FSkinData; }

  private:
    TSkinData FSkinData;
};

} // namespace qm
