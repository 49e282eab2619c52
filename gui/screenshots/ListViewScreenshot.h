// The list window as `make screenshots` shows it: a small tree made in memory, sorted by
// size, with icons and a percentage column.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakeListViewScreenshot(QWidget* parent);

} // namespace qm
