// The exploration tree as `make screenshots` shows it: a small tree made in memory with two
// favourites (one explored at start-up), a hidden folder, opened two levels deep.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakeExplorationTreeScreenshot(QWidget* parent);

} // namespace qm
