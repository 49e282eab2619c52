// A document for the page-by-page recording of the print-preview component: page n says its
// number, the pages are counted as they are drawn, and from page FailAt on (when set) drawing
// throws as a full disk would.
#pragma once

#include <QPainter>
#include <QString>

#include <stdexcept>

namespace qm::test {

struct CountedPageSource {
    int Pages = 0;
    int FailAt = 0;
    int Drawn = 0;
    bool operator()(QPainter& canvas) {
        ++Drawn;
        if (FailAt > 0 && Drawn >= FailAt) throw std::runtime_error("No space left on device");
        canvas.drawText(QPoint(100, 600), QStringLiteral("Sheet %1").arg(Drawn));
        return Drawn < Pages;
    }
};

} // namespace qm::test
