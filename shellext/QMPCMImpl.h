// The context-menu extension's object: told the selected folder by the shell, it adds the
// "Quarrymapper Pro" submenu with five commands, gives their verb and help texts, and starts
// the main program on the folder when one is chosen. A new object per menu; its texts are
// translated when it is created.
#pragma once

#include "shellext/ComObject.h"
#include "shellext/ContextMenuTexts.h"
#include "shellext/ExtensionClassId.h"
#include "shellext/ShellInterfaces.h"

#include <string>

namespace qm {

class TQMPContextMenu final : public ComObject<com::IShellExtInit, com::IContextMenu> {
  public:
    // The number of menu ids the menu uses: the submenu item and its five commands.
    static constexpr uint32_t IdsUsed = 6;

    TQMPContextMenu();

    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override;

    com::HRESULT Initialize(const void* folder, com::IDataObject* data, const void* progIdKey) override;

    com::HRESULT QueryContextMenu(com::IShellMenu* menu, uint32_t indexMenu, uint32_t idCmdFirst,
                                  uint32_t idCmdLast, uint32_t flags) override;
    com::HRESULT InvokeCommand(const com::CMINVOKECOMMANDINFO* info) override;
    com::HRESULT GetCommandString(uintptr_t idCmd, uint32_t type, uint32_t* reserved, char* name,
                                  uint32_t cchMax) override;

    const QString& HelpText(uintptr_t offset) const;

  private:
    ~TQMPContextMenu() override = default; // released, never deleted
    com::HRESULT AddMenu(com::IShellMenu* menu, uint32_t indexMenu, uint32_t idCmdFirst);
    void CopyCommandString(uintptr_t idCmd, uint32_t type, char* name, uint32_t cchMax) const;
    bool RunMainProgram(com::IShellWindow* owner, unsigned offset) const;

    std::string FSelectedPath; // file-system bytes, as the drop list gave them
    ContextTexts FTexts;
};

} // namespace qm
