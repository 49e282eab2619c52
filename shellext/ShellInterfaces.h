// The shell's side of a context-menu extension: the selection handed over as a data object
// with a drop list, the host's menu the extension adds to, the window it may show a message
// over, and the two interfaces the extension implements (IShellExtInit, IContextMenu).
#pragma once

#include "shellext/ComTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qm::com {

// Clipboard format of a list of files.
inline constexpr uint16_t CF_HDROP = 15;
inline constexpr uint32_t DVASPECT_CONTENT = 1;
inline constexpr uint32_t TYMED_HGLOBAL = 1;

struct FORMATETC {
    uint16_t cfFormat;
    const void* ptd;
    uint32_t dwAspect;
    int32_t lindex;
    uint32_t tymed;
};

// A block of memory the data object hands out; the receiver gives it back with
// ReleaseStgMedium, which lets its owner (pUnkForRelease) free it.
struct STGMEDIUM {
    uint32_t tymed;
    const void* hGlobal;
    size_t size;
    IUnknown* pUnkForRelease;
};

inline void ReleaseStgMedium(STGMEDIUM* medium) {
    if (medium->pUnkForRelease) medium->pUnkForRelease->Release();
    *medium = STGMEDIUM{};
}

class IDataObject : public IUnknown {
  public:
    virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;

  protected:
    ~IDataObject() = default;
};

// A CF_HDROP block: each path's bytes followed by a null, and one more null at the end. Paths
// are file-system bytes, never decoded, and have no length limit.
inline std::string MakeDropList(const std::vector<std::string>& paths) {
    std::string block;
    for (const std::string& path : paths) {
        block += path;
        block += '\0';
    }
    block += '\0';
    return block;
}

// The paths of a CF_HDROP block; a block without its final null ends at its size.
inline std::vector<std::string> ReadDropList(const void* data, size_t size) {
    std::vector<std::string> paths;
    const char* bytes = static_cast<const char*>(data);
    size_t at = 0;
    while (at < size && bytes[at] != '\0') {
        size_t end = at;
        while (end < size && bytes[end] != '\0')
            ++end;
        paths.emplace_back(bytes + at, end - at);
        at = end + 1;
    }
    return paths;
}

// The host's menu. Texts are UTF-8; an icon is a freedesktop icon-theme name or null. A
// submenu belongs to the menu that holds it.
class IShellMenu {
  public:
    virtual HRESULT InsertItem(uint32_t position, uint32_t id, const char* text, const char* iconName) = 0;
    virtual HRESULT InsertSubmenu(uint32_t position, uint32_t id, const char* text, const char* iconName,
                                  IShellMenu** submenu) = 0;

  protected:
    ~IShellMenu() = default;
};

inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_ICONERROR = 0x10;

// The window a command was invoked from, for messages about it (texts are UTF-8).
class IShellWindow {
  public:
    virtual void ShowMessage(const char* text, const char* caption, uint32_t style) = 0;

  protected:
    ~IShellWindow() = default;
};

class IShellExtInit : public IUnknown {
  public:
    virtual HRESULT Initialize(const void* folder, IDataObject* data, const void* progIdKey) = 0;

  protected:
    ~IShellExtInit() = default;
};

// QueryContextMenu flags: the low four bits say what kind of menu is asked for.
inline constexpr uint32_t CMF_NORMAL = 0x0;
inline constexpr uint32_t CMF_DEFAULTONLY = 0x1;
inline constexpr uint32_t CMF_VERBSONLY = 0x2;
inline constexpr uint32_t CMF_EXPLORE = 0x4;
inline constexpr uint32_t CMF_NOVERBS = 0x8;

// GetCommandString types: the A forms write UTF-8 bytes, the W forms UTF-16 code units.
inline constexpr uint32_t GCS_VERBA = 0;
inline constexpr uint32_t GCS_HELPTEXTA = 1;
inline constexpr uint32_t GCS_VERBW = 4;
inline constexpr uint32_t GCS_HELPTEXTW = 5;

struct CMINVOKECOMMANDINFO {
    uint32_t cbSize;
    uint32_t fMask;
    IShellWindow* hwnd;
    // A command offset below 0x10000 (MakeIntVerb), or a pointer to a verb text.
    const char* lpVerb;
    int32_t nShow;
};

inline const char* MakeIntVerb(uint32_t offset) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(offset));
}
inline bool IsIntVerb(const char* verb) {
    return (reinterpret_cast<uintptr_t>(verb) >> 16) == 0;
}

class IContextMenu : public IUnknown {
  public:
    // Adds items with ids from idCmdFirst to idCmdLast (both included); the result is a
    // success code holding the number of ids used, counted from idCmdFirst.
    virtual HRESULT QueryContextMenu(IShellMenu* menu, uint32_t indexMenu, uint32_t idCmdFirst,
                                     uint32_t idCmdLast, uint32_t flags) = 0;
    virtual HRESULT InvokeCommand(const CMINVOKECOMMANDINFO* info) = 0;
    // cchMax counts bytes for the A types and UTF-16 code units for the W types.
    virtual HRESULT GetCommandString(uintptr_t idCmd, uint32_t type, uint32_t* reserved, char* name,
                                     uint32_t cchMax) = 0;

  protected:
    ~IContextMenu() = default;
};

inline constexpr GUID IID_IShellExtInit = {0x000214E8, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IContextMenu = {0x000214E4, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

} // namespace qm::com
