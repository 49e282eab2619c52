/*
 * Creates the process-wide objects on one TSingletonStack: Create makes an object and sets its
 * global, and Push adds a named cleanup. Extra objects (font configuration, icon provider) live in
 * the shared_ptr captured by their cleanup lambda, which clears the globals pointing at them
 * first.
 */
#include "gui/app/ProgramStartup.h"

#include "core/items/IconManager.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"
#include "core/language/KZRWLang.h"
#include "core/language/Language.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/scanning/ProgressManager.h"
#include "core/settings/FontHook.h"
#include "core/settings/Install.h"
#include "core/settings/Options.h"
#include "core/shell/DragOption.h"
#include "core/shell/ShellUtil.h"
#include "core/ui/KZRFont.h"
#include "core/ui/MimeIconProvider.h"
#include "engine/columns/Column.h"
#include "engine/compare/CompareColumn.h"

namespace qm {

namespace {

void CreateFont(TSingletonStack& stack) {
    stack.Create(QStringLiteral("MainFont"), MainFont);
    auto configure = std::make_shared<TKZRFontConfigure>();
    // The lambda's shared_ptr copy keeps the object alive; the global only borrows it and is
    // cleared before the reset.
    FontConfigure = configure.get();
    stack.Push(QStringLiteral("FontConfigure"), [configure]() mutable {
        FontConfigure = nullptr;
        configure.reset();
    });
}

// The icon table goes in with IconManager, so every item built from here on gets icons.
void CreateIcons(TSingletonStack& stack) {
    auto provider = std::make_shared<TMimeIconProvider>();
    stack.Create(QStringLiteral("IconManager"), IconManager);
    // IconManager and the shell's icon hooks borrow the provider; the cleanup detaches both before
    // the last owning copy is reset, checking IconManager for null first.
    IconManager->SetProvider(provider.get());
    TShellUtil::SetIconHooks(provider->Hooks());
    stack.Push(QStringLiteral("IconProvider"), [provider]() mutable {
        TShellUtil::SetIconHooks({});
        if (IconManager) IconManager->SetProvider(nullptr);
        provider.reset();
    });
}

} // namespace

TProgramSingletons::TProgramSingletons(const QStringList& parameters) {
    FStack.Create(QStringLiteral("MainLang"), MainLang);
    CreateFont(FStack);
    // MainLang and the font come first in every run; an installation run stops after them.
    if (!IsInstallCommand(parameters)) CreateAll(parameters);
}

void TProgramSingletons::CreateAll(const QStringList& parameters) {
    // The shell needs no allocator or desktop folder of its own here.
    FStack.Create(QStringLiteral("TypeList"), TypeList);
    FStack.Create(QStringLiteral("ProgressManager"), ProgressManager);
    CreateIcons(FStack);
    FStack.Create(QStringLiteral("OwnerList"), OwnerList);
    FStack.Create(QStringLiteral("DragOption"), DragOption);
    FStack.Create(QStringLiteral("ExcludeFolderList"), ExcludeFolderList);
    CreateColumnList(parameters);
    FStack.Push(QStringLiteral("ColumnList"), [] { FreeColumnList(); });
    CreateCompareColumnList(parameters); // frees the plain list and takes its place
    // Pushed with an empty action, so this entry only marks the compare list's place in the stack.
    FStack.Push(QStringLiteral("CompareColumnList"), {});
    FStack.Create(QStringLiteral("Options"), Options);
    // Created last, with a lambda that asks Options for the language file each time it is called
    // and yields an empty path without Options.
    FStack.Create(QStringLiteral("Language"), Language, parameters,
                  [] { return Options ? Options->GetLangFile() : QString(); });
}

} // namespace qm
