// A stand-in for a file manager that uses a context-menu extension: it loads the library
// with dlopen, asks its class factory for a menu object, hands it the selected paths as a
// drop list, asks for its menu with an id range, prints what it got and invokes a command.
//
//   qmpcm_host LIBRARY [--first ID] [--last ID] [--flags N] [--invoke OFFSET]... PATH...
//
// Output, one line each: "init <result>", "query <result>", the menu ("submenu <id> <text>",
// then "  item <id> <icon> <text>" for its items), "help <offset> <text>" for offsets 0 to 6,
// "verb <text>", "invoke <offset> <result>", "message <caption>: <text>", and at the end
// "unload <yes|no>" once every object is released. Results are in hexadecimal.
#include "shellext/ExtensionClassId.h"
#include "shellext/ShellInterfaces.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace qm;
using namespace qm::com;

namespace {

class PrintedMenu final : public IShellMenu {
  public:
    explicit PrintedMenu(std::string indent) : FIndent(std::move(indent)) {}

    HRESULT InsertItem(uint32_t, uint32_t id, const char* text, const char* icon) override {
        std::printf("%sitem %u %s %s\n", FIndent.c_str(), id, icon ? icon : "-", text);
        return S_OK;
    }
    HRESULT InsertSubmenu(uint32_t, uint32_t id, const char* text, const char*,
                          IShellMenu** submenu) override {
        std::printf("%ssubmenu %u %s\n", FIndent.c_str(), id, text);
        FChildren.push_back(std::make_unique<PrintedMenu>(FIndent + "  "));
        *submenu = FChildren.back().get();
        return S_OK;
    }

  private:
    std::string FIndent;
    std::vector<std::unique_ptr<PrintedMenu>> FChildren;
};

class PrintedWindow final : public IShellWindow {
  public:
    void ShowMessage(const char* text, const char* caption, uint32_t) override {
        std::printf("message %s: %s\n", caption, text);
    }
};

// The selection, as a data object whose memory lives as long as the object.
class DropListData final : public IDataObject {
  public:
    explicit DropListData(const std::vector<std::string>& paths) : FBlock(MakeDropList(paths)) {}
    HRESULT QueryInterface(const GUID&, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override {
        if (format->cfFormat != CF_HDROP) return E_INVALIDARG;
        *medium = STGMEDIUM{TYMED_HGLOBAL, FBlock.data(), FBlock.size(), nullptr};
        return S_OK;
    }

  private:
    std::string FBlock;
};

uint32_t Number(const char* text) {
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
}

int Fail(const char* what, const char* detail) {
    std::fprintf(stderr, "qmpcm_host: %s%s\n", what, detail);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: qmpcm_host LIBRARY [options] PATH...", "");
    uint32_t first = 100, last = 199, flags = CMF_NORMAL;
    std::vector<uint32_t> invoke;
    std::vector<std::string> paths;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 < argc && option == "--first")
            first = Number(argv[++i]);
        else if (i + 1 < argc && option == "--last")
            last = Number(argv[++i]);
        else if (i + 1 < argc && option == "--flags")
            flags = Number(argv[++i]);
        else if (i + 1 < argc && option == "--invoke")
            invoke.push_back(Number(argv[++i]));
        else
            paths.push_back(option);
    }

    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return Fail("cannot load the extension: ", dlerror());
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    auto canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
    if (getClassObject == nullptr || canUnloadNow == nullptr) return Fail("no entry points in ", argv[1]);

    IClassFactory* factory = nullptr;
    if (!Succeeded(getClassObject(&CLSID_QuarrymapperProContext, &IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory))))
        return Fail("no class factory", "");
    IShellExtInit* init = nullptr;
    factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init));
    factory->Release();
    if (init == nullptr) return Fail("no object", "");
    IContextMenu* menu = nullptr;
    init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu));

    DropListData selection(paths);
    std::printf("init %x\n", static_cast<unsigned>(init->Initialize(nullptr, &selection, nullptr)));
    PrintedMenu shellMenu("");
    std::printf("query %x\n",
                static_cast<unsigned>(menu->QueryContextMenu(&shellMenu, 0, first, last, flags)));
    char help[512];
    for (uintptr_t offset = 0; offset <= 6; ++offset) {
        menu->GetCommandString(offset, GCS_HELPTEXTA, nullptr, help, sizeof help);
        std::printf("help %u %s\n", static_cast<unsigned>(offset), help);
    }
    menu->GetCommandString(0, GCS_VERBA, nullptr, help, sizeof help);
    std::printf("verb %s\n", help);
    PrintedWindow window;
    for (const uint32_t offset : invoke) {
        const CMINVOKECOMMANDINFO info{sizeof(CMINVOKECOMMANDINFO), 0, &window, MakeIntVerb(offset), 1};
        std::printf("invoke %u %x\n", offset, static_cast<unsigned>(menu->InvokeCommand(&info)));
    }
    menu->Release();
    init->Release();
    std::printf("unload %s\n", canUnloadNow() == S_OK ? "yes" : "no");
    std::fflush(stdout);
    dlclose(library);
    return 0;
}
