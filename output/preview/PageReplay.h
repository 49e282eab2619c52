// Replays a page of our display list (DisplayList.h) with a QPainter onto any device, scaled
// so that the whole paper fills a target rectangle: the screen's sheet, the printer's page,
// an image. Nothing lands outside the target.
#pragma once

#include <QByteArray>
#include <QRectF>

class QPainter;

namespace qm {

// Draws page into target (in painter's current coordinates). An empty or damaged page draws
// nothing or what came before the damage; a target or page without area draws nothing. The
// painter's state is the same afterwards.
void ReplayPage(QPainter& painter, const QByteArray& page, const QRectF& target);

} // namespace qm
