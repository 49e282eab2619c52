// The list window as `make screenshots` shows it: a small tree made in memory, sorted by
// size, with icons and a percentage column.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakeListViewScreenshot(QWidget* parent);
// The same list under the skin file: the skin is the application's while the list lives.
std::unique_ptr<QWidget> MakeSkinnedListViewScreenshot(QWidget* parent, const QString& skinFile);

} // namespace qm
