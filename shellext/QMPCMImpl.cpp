/*
 * Implements the menu object's shell calls in their order of use. Initialize takes the one
 * selected path from the drop list, and QueryContextMenu adds a submenu with five command items.
 * GetCommandString answers verb and help texts, and InvokeCommand starts the main program on the
 * stored path. FSelectedPath links Initialize to InvokeCommand, while FTexts, translated in the
 * constructor, supplies captions, help texts and the error message.
 */
#include "shellext/QMPCMImpl.h"

#include "shellext/CommandStringCopy.h"
#include "shellext/MainProgramStart.h"

#include <cstdio>

namespace qm {

using namespace com;

namespace {

const char* const SubmenuCaption = "Quarrymapper Pro";
const char* const CanonicalVerb = "QuarrymapperPro";
// The program's icon in the desktop's icon theme, installed with it.
const char* const MenuIcon = "quarrymapperpro";

// The menu kinds the submenu belongs in: a normal or explorer menu, or one for verbs only.
bool WantsOurItems(uint32_t flags) {
    // Low four bits of zero mean CMF_NORMAL. Otherwise items are wanted only with verbs-only or
    // explore set, so a default-only request (0x1) gets none.
    return (flags & 0xF) == 0 || (flags & (CMF_VERBSONLY | CMF_EXPLORE)) != 0;
}

} // namespace

// The texts are read once here, so a language chosen later only shows in menus created after that.
TQMPContextMenu::TQMPContextMenu() : FTexts(UserContextTexts()) {}

HRESULT TQMPContextMenu::QueryInterface(const GUID& iid, void** object) {
    if (object == nullptr) return E_POINTER;
    // IUnknown is answered with the IShellExtInit pointer, so both requests give the same address.
    if (iid == IID_IUnknown || iid == IID_IShellExtInit)
        return Give(static_cast<IShellExtInit*>(this), object);
    if (iid == IID_IContextMenu) return Give(static_cast<IContextMenu*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT TQMPContextMenu::Initialize(const void*, IDataObject* data, const void*) {
    FSelectedPath.clear(); // a failed Initialize leaves nothing to invoke
    if (data == nullptr) return E_INVALIDARG;
    const FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    const HRESULT got = data->GetData(&format, &medium);
    if (!Succeeded(got)) return got;
    const HRESULT result = GuardedCall([&] {
        if (medium.hGlobal == nullptr) return E_FAIL;
        const std::vector<std::string> paths = ReadDropList(medium.hGlobal, medium.size);
        // Only a single non-empty path is accepted. Several items or none leave FSelectedPath
        // empty, and InvokeCommand will then refuse.
        if (paths.size() != 1 || paths.front().empty()) return E_FAIL;
        FSelectedPath = paths.front();
        return S_OK;
    });
    // The medium is given back whether or not the list was usable, and after GuardedCall so an
    // exception cannot skip it.
    ReleaseStgMedium(&medium);
    return result;
}

HRESULT TQMPContextMenu::QueryContextMenu(IShellMenu* menu, uint32_t indexMenu, uint32_t idCmdFirst,
                                          uint32_t idCmdLast, uint32_t flags) {
    if (menu == nullptr) return E_INVALIDARG;
    if (!WantsOurItems(flags)) return SuccessCount(0);
    // Every id used must lie in the host's range; a range too small gets nothing at all.
    if (idCmdLast < idCmdFirst || idCmdLast - idCmdFirst < IdsUsed - 1) return SuccessCount(0);
    return GuardedCall([&] { return AddMenu(menu, indexMenu, idCmdFirst); });
}

HRESULT TQMPContextMenu::AddMenu(IShellMenu* menu, uint32_t indexMenu, uint32_t idCmdFirst) {
    IShellMenu* submenu = nullptr;
    const HRESULT added = menu->InsertSubmenu(indexMenu, idCmdFirst, SubmenuCaption, MenuIcon, &submenu);
    // A success without a submenu pointer becomes E_FAIL, so the item loop never runs on null.
    if (!Succeeded(added) || submenu == nullptr) return Succeeded(added) ? E_FAIL : added;
    // Item i gets id idCmdFirst + 1 + i and the caption i places after TextExplore. The submenu
    // itself keeps offset 0.
    for (uint32_t i = 0; i < IdsUsed - 1; ++i) {
        const QByteArray text = FTexts[TextExplore + i].toUtf8();
        submenu->InsertItem(i, idCmdFirst + 1 + i, text.constData(), MenuIcon);
    }
    return SuccessCount(IdsUsed);
}

const QString& TQMPContextMenu::HelpText(uintptr_t offset) const {
    // Offset 0 (the submenu) maps to TextSubmenuHelp, and offsets 1 to 5 map to the command help
    // texts that follow it in the enum. Offset 6 and up give the index-error text.
    return offset < IdsUsed ? FTexts[TextSubmenuHelp + offset] : FTexts[TextIndexError];
}

HRESULT TQMPContextMenu::GetCommandString(uintptr_t idCmd, uint32_t type, uint32_t*, char* name,
                                          uint32_t cchMax) {
    // Whatever happens, the answer is S_OK: a text that could not be made is not written.
    GuardedCall([&] {
        // Types other than the four verb and help forms write nothing.
        CopyCommandString(idCmd, type, name, cchMax);
        return S_OK;
    });
    return S_OK;
}

void TQMPContextMenu::CopyCommandString(uintptr_t idCmd, uint32_t type, char* name, uint32_t cchMax) const {
    switch (type) {
    case GCS_VERBA:
        // Every command id shares this one verb.
        CopyUtf8ToBuffer(QByteArray(CanonicalVerb), name, cchMax);
        break;
    case GCS_VERBW:
        CopyUtf16ToBuffer(QString::fromLatin1(CanonicalVerb), name, cchMax);
        break;
    case GCS_HELPTEXTA:
        CopyUtf8ToBuffer(HelpText(idCmd).toUtf8(), name, cchMax);
        break;
    case GCS_HELPTEXTW:
        CopyUtf16ToBuffer(HelpText(idCmd), name, cchMax);
        break;
    default:
        break;
    }
}

HRESULT TQMPContextMenu::InvokeCommand(const CMINVOKECOMMANDINFO* info) {
    if (info == nullptr) return E_INVALIDARG;
    // Only numeric offsets are handled; a verb passed as a text pointer fails.
    if (!IsIntVerb(info->lpVerb)) return E_FAIL;
    if (FSelectedPath.empty()) return E_FAIL; // no successful Initialize: no folder to explore
    const auto offset = static_cast<unsigned>(reinterpret_cast<uintptr_t>(info->lpVerb));
    // Offset 0 is the submenu, which has no action of its own, so it succeeds without starting
    // anything.
    if (offset == 0) return S_OK;
    if (offset >= IdsUsed) return E_INVALIDARG;
    return GuardedCall([&] { return RunMainProgram(info->hwnd, offset) ? S_OK : E_FAIL; });
}

bool TQMPContextMenu::RunMainProgram(IShellWindow* owner, unsigned offset) const {
    if (StartMainProgram(InstalledMainProgram(), MainProgramArguments(offset, FSelectedPath))) return true;
    const QByteArray text = FTexts[TextCannotStart].toUtf8();
    const QByteArray caption = FTexts[TextErrorCaption].toUtf8();
    // Without a window to show it over, the message goes to standard error as "caption: text".
    if (owner != nullptr)
        owner->ShowMessage(text.constData(), caption.constData(), MB_ICONERROR | MB_OK);
    else
        std::fprintf(stderr, "%s: %s\n", caption.constData(), text.constData());
    return false;
}

} // namespace qm
