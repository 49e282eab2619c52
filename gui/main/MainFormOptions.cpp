// The main window's Options command: the dialog is filled from the window's settings and the
// program-wide objects, and on OK the values are taken back and applied in a fixed order.
// Also the desktop integration and the backup privilege that two of the options switch.
#include "core/language/KZRWLang.h"
#include "core/settings/Options.h"
#include "core/shell/DesktopIntegration.h"
#include "core/shell/ShellUtil.h"
#include "core/ui/MessageKinds.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainForm.h"
#include "platform/Process.h"

#include <utility>

namespace qm {

namespace {

TIntegrationTexts IntegrationTexts() {
    TIntegrationTexts texts;
    const char* const commands[] = {"Explore...", "Analyzer...", "File Lister...", "Export...", "Print..."};
    for (size_t i = 0; i < texts.Commands.size(); ++i)
        texts.Commands[i] = Translate(QString::fromLatin1(commands[i]));
    texts.ExploreProgram = Translate(QStringLiteral("Explore with Quarrymapper Pro..."));
    texts.ExploreLauncher = Translate(QStringLiteral("Explore with Quarrymapper Pro Admin..."));
    return texts;
}

// The options the dialog shares with the stored settings of the program-wide objects, each
// as the pair of fields it is copied between.
template <class T> using TSharedOption = std::pair<T TOptionsValues::*, T TMainFormSettings::*>;
constexpr TSharedOption<bool> SharedFlags[] = {
    {&TOptionsValues::OwnerInformation, &TMainFormSettings::OwnerInformation},
    {&TOptionsValues::LocalRealIcons, &TMainFormSettings::UseLocalRealIcon},
    {&TOptionsValues::RemovableRealIcons, &TMainFormSettings::UseRemovableRealIcon},
    {&TOptionsValues::NetworkRealIcons, &TMainFormSettings::UseNetworkRealIcon},
    {&TOptionsValues::ExcludeActive, &TMainFormSettings::ExcludeFolderActive},
};
constexpr TSharedOption<int32_t> SharedUnits[] = {
    {&TOptionsValues::ListUnit, &TMainFormSettings::SizeListView},
    {&TOptionsValues::AnalyzerUnit, &TMainFormSettings::SizeAnalyzer},
    {&TOptionsValues::DriveUnit, &TMainFormSettings::SizeDrive},
};

} // namespace

TIntegrationFailures TMainForm::WriteProgramIntegration(bool on) {
    return ApplyDesktopIntegration(on, RunningExecutablePath(), IntegrationTexts());
}

// At start-up the report waits until the window is up (ShowIntegrationFailures).
void TMainForm::ApplyShellIntegration() {
    const TIntegrationFailures failures = WriteDesktopIntegration(ShellIntegration);
    FIntegrationFailures =
        failures.empty() ? QString() : IntegrationFailureReport(ShellIntegration, failures);
}

void TMainForm::ShowIntegrationFailures() {
    if (FIntegrationFailures.isEmpty()) return;
    const QString report = std::exchange(FIntegrationFailures, QString());
    ExplorationAsks.Ask(report, Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
}

void TMainForm::ApplyBackupPrivilege() {
    TShellUtil::SetPrivilege(QStringLiteral("SeBackupPrivilege"), BypassAccessDenied
                                                                      ? TShellUtil::PrivilegeEnabled
                                                                      : TShellUtil::PrivilegeDisabled);
}

TOptionsValues TMainForm::CurrentOptionValues() const {
    TMainFormSettings shared = Settings;
    TakeSharedSettings(shared);
    TOptionsValues values;
    values.ShowTips = ShowTips;
    values.AskSave = AskSave;
    values.BypassAccessDenied = BypassAccessDenied;
    values.DragDrop = Settings.DragDrop;
    values.ShellIntegration = ShellIntegration;
    for (const auto& [option, setting] : SharedFlags)
        values.*option = shared.*setting;
    for (const auto& [option, setting] : SharedUnits)
        values.*option = shared.*setting;
    values.ExcludeText = shared.ExcludeFolderList;
    if (Options) {
        values.SkinForm = Options->GetSkinForm();
        values.SkinFile = Options->GetSkinFile();
        values.LangFile = Options->GetLangFile();
    }
    return values;
}

void TMainForm::OptionsCommand() {
    const TOptionsValues before = CurrentOptionValues();
    TOptionsValues after = before;
    if (ToolWindows.EditOptions(this, after) != 1) return;
    ApplyOptionValues(before, after);
    if (OptionsNeedRestart(before, after)) OfferRestart();
    TItem* selected = FListWindow->FirstSelectedItem();
    RefreshView();
    if (selected) FListWindow->SelectItem(selected);
}

void TMainForm::ApplyOptionValues(const TOptionsValues& before, const TOptionsValues& after) {
    ShowTips = after.ShowTips;
    AskSave = after.AskSave;
    if (after.ShellIntegration != ShellIntegration) {
        ShellIntegration = after.ShellIntegration;
        ApplyShellIntegration();
        ShowIntegrationFailures();
    }
    if (after.BypassAccessDenied != BypassAccessDenied) {
        BypassAccessDenied = after.BypassAccessDenied;
        ApplyBackupPrivilege();
    }
    // Turning drag and drop off takes effect at once; turning it on needs a restart.
    if (after.DragDrop != before.DragDrop) {
        Settings.DragDrop = after.DragDrop;
        if (!after.DragDrop) FListWindow->EnableDropTarget(false);
    }
    for (const auto& [option, setting] : SharedFlags)
        Settings.*setting = after.*option;
    for (const auto& [option, setting] : SharedUnits)
        Settings.*setting = after.*option;
    Settings.ExcludeFolderList = after.ExcludeText;
    ApplySharedSettings(Settings); // rebuilds the owner ranks too
    if (!Options) return;
    if (after.SkinForm != before.SkinForm) Options->SetSkinForm(after.SkinForm);
    if (after.SkinFile != before.SkinFile) {
        Options->SetSkinFile(after.SkinFile);
        LoadedSkinFile = after.SkinFile;
    }
    if (after.LangFile != before.LangFile) Options->SetLangFile(after.LangFile);
}

// The save question comes first: once the helper runs, the program must end.
void TMainForm::OfferRestart() {
    const QString text =
        Translate(QStringLiteral("You need to restart this application for the changes to take effect.")) +
        QStringLiteral("\n\n") + Translate(QStringLiteral("Do you want to restart now?"));
    if (ExplorationAsks.Ask(text, Translate(QStringLiteral("Restart needed")), MsgKind::Warning,
                            MsgButton::YesNo) != MsgResult::Yes)
        return;
    if (!FormCloseQuery()) return;
    FCloseConfirmed = true;
    ToolWindows.RestartProgram(this);
    FCloseConfirmed = false;
}

} // namespace qm
