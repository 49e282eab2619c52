// The main window's frame with its Edit menu open over a folder of a loaded saved scan, as
// `make screenshots` shows it: the commands that would touch the disk (Cut, Copy, Paste,
// Delete) are disabled there, so the picture shows how disabled commands look.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakeOpenMenuScreenshot(QWidget* parent);

} // namespace qm
