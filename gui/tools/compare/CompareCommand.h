// The main window's "Compare .qmf files" command: the selection dialog asks for the two files,
// both are loaded into one compare tree inside the progress window (a failure names its
// file), and the compare window shows the tree modally and frees it when it closes. Each
// step is a value that tests replace.
#pragma once

#include "gui/tools/compare/CompareLoad.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace qm {

struct TCompareCommand {
    // The two files the user chose; false when the dialog was cancelled.
    std::function<bool(QWidget* owner, QString& file1, QString& file2)> AskFiles;
    TCompareLoad Load;
    // Shows the compare window on the tree (which it frees) and returns when it closed.
    std::function<void(QWidget* owner, std::unique_ptr<TCompareRootItem> root)> ShowWindow;

    TCompareCommand();
    void Run(QWidget* owner) const;
};

} // namespace qm
