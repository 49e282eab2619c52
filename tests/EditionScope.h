// Test helper: runs a piece of a test as the viewer edition (its product name and title) and
// gives the process back to the main program afterwards, so later tests see the main edition.
#pragma once

#include "core/settings/Edition.h"

namespace qm::test {

class EditionScope {
  public:
    explicit EditionScope(bool viewer) {
        SetProductName(QString::fromLatin1(viewer ? kProductViewer : kProductPro));
        SetProgramTitle(QString::fromLatin1(viewer ? kTitleViewer : kTitlePro));
    }
    ~EditionScope() {
        SetProductName(QString::fromLatin1(kProductPro));
        SetProgramTitle(QString::fromLatin1(kTitlePro));
    }
    EditionScope(const EditionScope&) = delete;
    EditionScope& operator=(const EditionScope&) = delete;
};

} // namespace qm::test
