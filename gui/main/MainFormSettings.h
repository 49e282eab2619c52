// The main window's stored layout and general options: every value it keeps under the
// program's key, with its default, and the reader and writer of that key. Window-free, so the
// window applies what it can and keeps the rest here for the tree, the list and the options.
#pragma once

#include "core/formatting/DesignPixels.h"
#include "platform/settings/Registry.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qm {

struct TMainFormSettings {
    static constexpr int ColumnSetCount = 4; // File/Folder, Drive, Normal, Load views
    static constexpr int32_t MinWidth = 400;
    static constexpr int32_t MinHeight = 200;

    // Defaults everywhere; the size is the window's design size.
    TMainFormSettings(int32_t designWidth, int32_t designHeight);

    // Each view's stored column array; empty keeps the view's own defaults.
    std::array<std::vector<int32_t>, ColumnSetCount> Columns;
    int32_t Width;
    int32_t Height;
    bool Maximized = false;
    int32_t TreeViewWidth = DesignPixels(177);
    bool ShowTreeView = true;
    bool ShowToolbar = true;
    bool ShowMap = false;
    bool ShowButtonLabel = true;
    bool ShowPath = true;
    bool ShowStatusBar = true;
    bool ShowTips = false;
    int32_t SizeListView = 1; // size units: 0 bytes, 1 KB, 2 MB, 3 GB
    int32_t SizeAnalyzer = 1;
    int32_t SizeDrive = 3;
    bool AskSave = true;
    bool ShellIntegration = true;
    bool BypassAccessDenied = true;
    bool DragDrop = true;
    bool OwnerInformation = false;
    bool UseLocalRealIcon = true;
    bool UseRemovableRealIcon = false;
    bool UseNetworkRealIcon = false;
    QString ExcludeFolderList; // one folder a line
    bool ExcludeFolderActive = false;

    static QString ColumnsValueName(int view);

    // Reads every value of the open key; a missing, mistyped or out-of-range value keeps its
    // default and the others are still read. The size is clamped afterwards.
    void Read(TRegistry& registry, const QRect& screen);
    // Writes every value; the first registry error ends the writing (it throws).
    void Write(TRegistry& registry) const;
    // The program's key under the current user; false when it is missing (all defaults) or
    // could not be written. Reading clamps the size to `screen` (the available desktop).
    bool Load(const QRect& screen);
    bool Save() const;

    // At least MinWidth × MinHeight, then at most the screen's size (an empty screen: no bound);
    // the tree's width from 0 to less than the window's.
    void ClampSize(const QRect& screen);

    bool operator==(const TMainFormSettings&) const = default;
};

// Hands the values that program-wide objects keep (size units to the column catalogue, real
// icons to the icon manager, owner look-ups to the owner list, the excluded folders, the
// drag-and-drop switch) to those objects, and takes them back before the settings are
// written. Objects that do not exist are skipped.
void ApplySharedSettings(const TMainFormSettings& settings);
void TakeSharedSettings(TMainFormSettings& settings);

} // namespace qm
