/*
 * Reads and writes the main window's settings under the program's registry key and moves the
 * shared ones to and from program-wide objects. Load and Save open the edition's key under the
 * current user and pass it to Read or Write. Read lets each value fall back to its default on its
 * own through ReadOr, and EditionStores drops the main-program-only names in the viewer. ClampSize
 * then bounds the window and tree widths, whether or not the key was found. ApplySharedSettings
 * and TakeSharedSettings copy the same fields in opposite directions and skip any program-wide
 * object that is null.
 */
#include "gui/main/MainFormSettings.h"

#include "core/items/IconManager.h"
#include "core/items/OwnerList.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/shell/DragOption.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnArrayBytes.h"

#include <algorithm>
#include <cstring>

namespace qm {
namespace {

// Each value falls back alone: a damaged one must not cost the values stored after it.
template <typename T, typename ReadFn> void ReadOr(T& target, ReadFn read) {
    // Only ERegistryException is caught; the target is assigned only when read() returns, and any
    // other exception still propagates out of Read.
    try {
        target = read();
    } catch (const ERegistryException&) {
    }
}

// The viewer offers none of the options behind these values, so it neither reads nor writes
// them: its options keep their defaults, and nothing of the main program's leaks into its key.
bool EditionStores(const char* name) {
    // These names must match exactly the strings passed to ReadBool, WriteBool and the
    // ExcludeFolderList checks, because strcmp compares them; a name missing here would be read
    // and written by the viewer too.
    static constexpr const char* kMainProgramOnly[] = {"ShowMap",
                                                       "AskSave",
                                                       "ShellIntegration",
                                                       "BypassAccessDenied",
                                                       "DragDrop",
                                                       "OwnerInformation",
                                                       "UseLocalRealIcon",
                                                       "UseRemovableRealIcon",
                                                       "UseNetworkRealIcon",
                                                       "ExcludeFolderList",
                                                       "ExcludeFolderActive"};
    // The main program stores every name, so the list is searched only in the viewer.
    if (!IsViewerEdition()) return true;
    for (const char* only : kMainProgramOnly)
        if (std::strcmp(only, name) == 0) return false;
    return true;
}

void ReadBool(TRegistry& registry, const char* name, bool& target) {
    if (EditionStores(name)) ReadOr(target, [&] { return registry.ReadBool(QLatin1String(name)); });
}

// Writing is filtered by the same list, so the viewer's key never gets these values even though
// its fields hold their defaults.
void WriteBool(TRegistry& registry, const char* name, bool value) {
    if (EditionStores(name)) registry.WriteBool(QLatin1String(name), value);
}

// Integers do not go through EditionStores, so every edition reads and writes them, including the
// size units.
void ReadInteger(TRegistry& registry, const char* name, int32_t& target) {
    ReadOr(target, [&] { return registry.ReadInteger(QLatin1String(name)); });
}

// A size unit outside 0..3 is as damaged as a missing one.
void ReadUnit(TRegistry& registry, const char* name, int32_t& target) {
    // The value starts at the current target, so a failed read keeps the default. A stored 7 fails
    // the range check and leaves SizeListView at 1, while a stored 2 replaces it.
    int32_t value = target;
    ReadInteger(registry, name, value);
    if (value >= 0 && value <= 3) target = value;
}

} // namespace

TMainFormSettings::TMainFormSettings(int32_t designWidth, int32_t designHeight)
    : Width(designWidth), Height(designHeight) {}

QString TMainFormSettings::ColumnsValueName(int view) {
    return QStringLiteral("Columns %1").arg(view);
}

void TMainFormSettings::Read(TRegistry& registry, const QRect& screen) {
    for (int view = 0; view < ColumnSetCount; ++view) {
        // The array is cleared before the read, so a missing or damaged value leaves it empty and
        // the view keeps its own columns. Without this, a Read over an already filled object would
        // keep the old array.
        Columns[view].clear();
        ReadOr(Columns[view],
               [&] { return ColumnArrayFromBytes(registry.ReadBinaryData(ColumnsValueName(view))); });
    }
    ReadInteger(registry, "Width", Width);
    ReadInteger(registry, "Height", Height);
    ReadBool(registry, "Maximized", Maximized);
    ReadInteger(registry, "TreeViewWidth", TreeViewWidth);
    ReadBool(registry, "ShowTreeView", ShowTreeView);
    ReadBool(registry, "ShowToolbar", ShowToolbar);
    ReadBool(registry, "ShowMap", ShowMap);
    ReadBool(registry, "ShowButtonLabel", ShowButtonLabel);
    ReadBool(registry, "ShowPath", ShowPath);
    ReadBool(registry, "ShowStatusBar", ShowStatusBar);
    ReadBool(registry, "ShowTips", ShowTips);
    ReadUnit(registry, "SizeListView", SizeListView);
    ReadUnit(registry, "SizeAnalyzer", SizeAnalyzer);
    ReadUnit(registry, "SizeDrive", SizeDrive);
    ReadBool(registry, "AskSave", AskSave);
    ReadBool(registry, "ShellIntegration", ShellIntegration);
    ReadBool(registry, "BypassAccessDenied", BypassAccessDenied);
    ReadBool(registry, "DragDrop", DragDrop);
    ReadBool(registry, "OwnerInformation", OwnerInformation);
    ReadBool(registry, "UseLocalRealIcon", UseLocalRealIcon);
    ReadBool(registry, "UseRemovableRealIcon", UseRemovableRealIcon);
    ReadBool(registry, "UseNetworkRealIcon", UseNetworkRealIcon);
    if (EditionStores("ExcludeFolderList"))
        ReadOr(ExcludeFolderList, [&] { return registry.ReadString(QStringLiteral("ExcludeFolderList")); });
    ReadBool(registry, "ExcludeFolderActive", ExcludeFolderActive);
    // Clamping comes after Width, Height and TreeViewWidth are all read, because the tree's bound
    // depends on the final width.
    ClampSize(screen);
}

void TMainFormSettings::Write(TRegistry& registry) const {
    // Columns go first. Since each write may throw, an error here means no other value is written.
    for (int view = 0; view < ColumnSetCount; ++view)
        registry.WriteBinaryData(ColumnsValueName(view), ColumnArrayToBytes(Columns[view]));
    WriteBool(registry, "Maximized", Maximized);
    // Width, Height, TreeViewWidth and the units are written directly without the edition filter,
    // so both editions keep them.
    registry.WriteInteger(QStringLiteral("Width"), Width);
    registry.WriteInteger(QStringLiteral("Height"), Height);
    registry.WriteInteger(QStringLiteral("TreeViewWidth"), TreeViewWidth);
    WriteBool(registry, "ShowTreeView", ShowTreeView);
    WriteBool(registry, "ShowToolbar", ShowToolbar);
    WriteBool(registry, "ShowMap", ShowMap);
    WriteBool(registry, "ShowButtonLabel", ShowButtonLabel);
    WriteBool(registry, "ShowPath", ShowPath);
    WriteBool(registry, "ShowStatusBar", ShowStatusBar);
    WriteBool(registry, "ShowTips", ShowTips);
    WriteBool(registry, "AskSave", AskSave);
    WriteBool(registry, "ShellIntegration", ShellIntegration);
    WriteBool(registry, "BypassAccessDenied", BypassAccessDenied);
    WriteBool(registry, "OwnerInformation", OwnerInformation);
    WriteBool(registry, "DragDrop", DragDrop);
    WriteBool(registry, "UseLocalRealIcon", UseLocalRealIcon);
    WriteBool(registry, "UseRemovableRealIcon", UseRemovableRealIcon);
    WriteBool(registry, "UseNetworkRealIcon", UseNetworkRealIcon);
    if (EditionStores("ExcludeFolderList"))
        registry.WriteString(QStringLiteral("ExcludeFolderList"), ExcludeFolderList);
    WriteBool(registry, "ExcludeFolderActive", ExcludeFolderActive);
    registry.WriteInteger(QStringLiteral("SizeListView"), SizeListView);
    registry.WriteInteger(QStringLiteral("SizeAnalyzer"), SizeAnalyzer);
    registry.WriteInteger(QStringLiteral("SizeDrive"), SizeDrive);
}

bool TMainFormSettings::Load(const QRect& screen) {
    // The result of WithRegistryKey is returned as is.
    const bool found = WithRegistryKey(RegistryRoot::CurrentUser, EditionProgramKey(), KeyAccess::Read,
                                       [&](TRegistry& registry) { Read(registry, screen); });
    if (!found) ClampSize(screen); // the design size may not fit a small screen either
    return found;
}

bool TMainFormSettings::Save() const {
    return WithRegistryKey(RegistryRoot::CurrentUser, EditionProgramKey(), KeyAccess::Write,
                           [&](TRegistry& registry) { Write(registry); });
}

void TMainFormSettings::ClampSize(const QRect& screen) {
    // Minimums come first and the screen bound last, so a screen narrower than MinWidth wins. For
    // a 320-pixel-wide screen, a stored width of 300 rises to 400 and then drops to 320.
    Width = std::max(Width, MinWidth);
    Height = std::max(Height, MinHeight);
    if (!screen.isEmpty()) {
        // With a 1024×768 screen, a stored height of 900 becomes 768 and a width of 800 stays 800.
        // A TreeViewWidth of 900 then becomes 799.
        Width = std::min(Width, static_cast<int32_t>(screen.width()));
        Height = std::min(Height, static_cast<int32_t>(screen.height()));
    }
    // The tree panel lies inside the window: any other width would overflow the layout's sums.
    TreeViewWidth = std::clamp(TreeViewWidth, 0, Width - 1);
}

void ApplySharedSettings(const TMainFormSettings& settings) {
    // Each object is checked on its own, so a missing one skips only its own fields.
    if (ColumnList) {
        ColumnList->ListUnit = settings.SizeListView;
        ColumnList->AnalyzerUnit = settings.SizeAnalyzer;
        ColumnList->DriveUnit = settings.SizeDrive;
    }
    if (OwnerList) {
        OwnerList->SetEnabled(settings.OwnerInformation);
        OwnerList->RebuildRanks();
    }
    if (IconManager) {
        IconManager->UseLocalRealIcon = settings.UseLocalRealIcon;
        IconManager->UseRemovableRealIcon = settings.UseRemovableRealIcon;
        IconManager->UseNetworkRealIcon = settings.UseNetworkRealIcon;
    }
    if (ExcludeFolderList) {
        ExcludeFolderList->SetText(settings.ExcludeFolderList);
        ExcludeFolderList->SetActive(settings.ExcludeFolderActive);
    }
    if (DragOption) DragOption->DragDrop = settings.DragDrop;
}

// Fields whose object is null keep what the settings already held. This is why CurrentOptionValues
// starts from a copy of the window's Settings before calling it.
void TakeSharedSettings(TMainFormSettings& settings) {
    if (ColumnList) {
        settings.SizeListView = ColumnList->ListUnit;
        settings.SizeAnalyzer = ColumnList->AnalyzerUnit;
        settings.SizeDrive = ColumnList->DriveUnit;
    }
    if (OwnerList) settings.OwnerInformation = OwnerList->IsEnabled();
    if (IconManager) {
        settings.UseLocalRealIcon = IconManager->UseLocalRealIcon;
        settings.UseRemovableRealIcon = IconManager->UseRemovableRealIcon;
        settings.UseNetworkRealIcon = IconManager->UseNetworkRealIcon;
    }
    if (ExcludeFolderList) {
        settings.ExcludeFolderList = ExcludeFolderList->GetText();
        settings.ExcludeFolderActive = ExcludeFolderList->IsActive();
    }
    // Drag and drop is copied back here as well, so a change made through DragOption reaches the
    // written settings and the options dialog.
    if (DragOption) settings.DragDrop = DragOption->DragDrop;
}

} // namespace qm
