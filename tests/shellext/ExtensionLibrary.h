// The context-menu extension loaded as a file manager loads it, and the host-side objects a
// test hands it: a recording menu, a recording window and a data object with a drop list.
#pragma once

#include "shellext/ExtensionClassId.h"
#include "shellext/ShellInterfaces.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qm::test {

using namespace qm::com;

// Loads the built extension with dlopen for the lifetime of this object and calls its exported
// entry points by name. RTLD_NOW resolves every symbol at load time. RTLD_LOCAL keeps the
// library's symbols out of the global scope, so lookups go only through FHandle. A failed load is
// recorded as a test failure, but the object still exists, with a null handle.
class ExtensionLibrary {
  public:
    ExtensionLibrary() : FHandle(dlopen(QM_QMPCM_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
        if (FHandle == nullptr) ADD_FAILURE() << dlerror();
    }
    ~ExtensionLibrary() {
        if (FHandle) dlclose(FHandle);
    }
    // Copies would dlclose the same handle twice, so copying is deleted.
    ExtensionLibrary(const ExtensionLibrary&) = delete;
    ExtensionLibrary& operator=(const ExtensionLibrary&) = delete;

    // dlsym gives null for a name that is not exported; the wrappers below call the result without
    // checking, while ServerTest checks it first.
    template <typename Function> Function Entry(const char* name) const {
        return reinterpret_cast<Function>(dlsym(FHandle, name));
    }
    HRESULT CanUnloadNow() const { return Entry<DllCanUnloadNowFn>("DllCanUnloadNow")(); }
    HRESULT RegisterServer() const { return Entry<DllRegisterServerFn>("DllRegisterServer")(); }
    HRESULT UnregisterServer() const { return Entry<DllRegisterServerFn>("DllUnregisterServer")(); }

    // Asks the class-object entry for the factory of the extension's class; the caller gets the
    // reference and must Release it.
    IClassFactory* Factory() const {
        void* factory = nullptr;
        const HRESULT result = Entry<DllGetClassObjectFn>("DllGetClassObject")(&CLSID_QuarrymapperProContext,
                                                                               &IID_IClassFactory, &factory);
        EXPECT_EQ(result, S_OK);
        return static_cast<IClassFactory*>(factory);
    }

    // A new menu object, as the file manager asks for one per context menu.
    IContextMenu* NewMenu() const {
        IClassFactory* factory = Factory();
        void* menu = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IContextMenu, &menu), S_OK);
        // The factory's reference is given back at once; the menu pointer returned is the caller's
        // to Release.
        factory->Release();
        return static_cast<IContextMenu*>(menu);
    }

  private:
    void* FHandle;
};

struct MenuEntry {
    uint32_t Id;
    std::string Text;
    std::string Icon;
    bool IsSubmenu;
};

// Stands in for the file manager's menu and records each insertion in order. Each submenu gets a
// new RecordingMenu owned by Children, so the pointer handed back stays valid as long as the
// parent lives.
class RecordingMenu final : public IShellMenu {
  public:
    HRESULT InsertItem(uint32_t, uint32_t id, const char* text, const char* icon) override {
        // A null icon is stored as an empty string, since a std::string cannot be built from a
        // null pointer.
        Entries.push_back({id, text, icon ? icon : "", false});
        return S_OK;
    }
    HRESULT InsertSubmenu(uint32_t, uint32_t id, const char* text, const char* icon,
                          IShellMenu** submenu) override {
        Entries.push_back({id, text, icon ? icon : "", true});
        Children.push_back(std::make_unique<RecordingMenu>());
        *submenu = Children.back().get();
        return S_OK;
    }
    // Every id of this menu and its submenus.
    std::vector<uint32_t> AllIds() const {
        // Ids of this level come first, then each submenu's, recursively; one submenu with five
        // items gives six ids.
        std::vector<uint32_t> ids;
        for (const MenuEntry& entry : Entries)
            ids.push_back(entry.Id);
        for (const auto& child : Children)
            for (uint32_t id : child->AllIds())
                ids.push_back(id);
        return ids;
    }

    std::vector<MenuEntry> Entries;
    std::vector<std::unique_ptr<RecordingMenu>> Children;
};

// Keeps each message as "caption: text", with its style flags at the same index, so a test can
// compare both lists.
class RecordingWindow final : public IShellWindow {
  public:
    void ShowMessage(const char* text, const char* caption, uint32_t style) override {
        Messages.push_back(std::string(caption) + ": " + text);
        Styles.push_back(style);
    }
    std::vector<std::string> Messages;
    std::vector<uint32_t> Styles;
};

// A selection as a drop list; or, with a failure code, a data object that refuses to give it.
class DropListData final : public IDataObject {
  public:
    // The drop-list block is built once, here; a failure code other than S_OK is returned by every
    // GetData before the format is looked at.
    explicit DropListData(const std::vector<std::string>& paths, HRESULT failure = S_OK)
        : FBlock(MakeDropList(paths)), FFailure(failure) {}
    HRESULT QueryInterface(const GUID&, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is only counted and never deletes, since the object lives on the test's stack; a
    // test checks that it is back to 1 to see the medium was released.
    uint32_t AddRef() override { return ++References; }
    uint32_t Release() override { return --References; }
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
        if (FFailure != S_OK) return FFailure;
        // Only the drop-list format for the whole data (lindex -1) is served.
        if (format->cfFormat != CF_HDROP || format->lindex != -1) return E_INVALIDARG;
        AddRef(); // the medium's reference, given back by ReleaseStgMedium
        *medium = STGMEDIUM{TYMED_HGLOBAL, FBlock.data(), FBlock.size(), this};
        return S_OK;
    }
    int References = 1;

  private:
    std::string FBlock;
    HRESULT FFailure;
};

// Reaches the init interface through QueryInterface and calls Initialize with only the data
// object. The interface is released before the result is returned.
inline HRESULT InitializeWith(IContextMenu* menu, IDataObject* data) {
    void* init = nullptr;
    EXPECT_EQ(menu->QueryInterface(IID_IShellExtInit, &init), S_OK);
    const HRESULT result = static_cast<IShellExtInit*>(init)->Initialize(nullptr, data, nullptr);
    static_cast<IShellExtInit*>(init)->Release();
    return result;
}

inline HRESULT Invoke(IContextMenu* menu, uint32_t offset, IShellWindow* window = nullptr) {
    // The command is given as an integer verb made from the offset, not as text; the window may be
    // null.
    const CMINVOKECOMMANDINFO info{sizeof(CMINVOKECOMMANDINFO), 0, window, MakeIntVerb(offset), 1};
    return menu->InvokeCommand(&info);
}

} // namespace qm::test
