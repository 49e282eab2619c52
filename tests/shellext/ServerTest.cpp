// The library's server entry points: its class, its registration and when it may be unloaded.
#include "ExtensionFixture.h"

namespace qm::test {
namespace {

using ServerTest = ExtensionFixture;

TEST_F(ServerTest, GivesItsFactoryOnlyForItsClass) {
    auto getClassObject = library.Entry<DllGetClassObjectFn>("DllGetClassObject");
    ASSERT_NE(getClassObject, nullptr);
    // The out pointer starts non-null, pointing at itself, so the check below sees it cleared on
    // failure.
    void* object = &object;
    const GUID other = {0x30578CB8, 0xF212, 0x4BCD, {0x83, 0x9C, 0xC2, 0x3E, 0xF1, 0x52, 0x5D, 0x39}};
    // Any class other than the extension's own is refused.
    EXPECT_EQ(getClassObject(&other, &IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // For its own class only the factory is given, not a menu directly.
    EXPECT_EQ(getClassObject(&CLSID_QuarrymapperProContext, &IID_IContextMenu, &object), E_NOINTERFACE);
    IClassFactory* factory = library.Factory();
    // The factory refuses an outer object and makes only menu objects, not another factory.
    EXPECT_EQ(factory->CreateInstance(factory, IID_IContextMenu, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    factory->Release();
    // Only the four entry points are visible; what the library uses inside stays its own.
    EXPECT_EQ(library.Entry<void*>("_ZN2qm15TQMPContextMenuC1Ev"), nullptr);
}

// A live factory, a server lock and any interface of a menu object each keep the library from
// being unloaded.
TEST_F(ServerTest, MayBeUnloadedOnlyWhenNothingOfItIsInUse) {
    EXPECT_EQ(library.CanUnloadNow(), S_OK);
    IClassFactory* factory = library.Factory();
    EXPECT_EQ(library.CanUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(true), S_OK);
    factory->Release();
    // The lock holds the library even after its factory is released.
    EXPECT_EQ(library.CanUnloadNow(), S_FALSE);
    IContextMenu* menu = library.NewMenu();
    void* init = nullptr;
    ASSERT_EQ(menu->QueryInterface(IID_IShellExtInit, &init), S_OK);
    // Releasing the menu interface leaves the object alive through the init interface.
    menu->Release();
    factory = library.Factory();
    factory->LockServer(false);
    factory->Release();
    EXPECT_EQ(library.CanUnloadNow(), S_FALSE) << "an interface of a menu object is still held";
    static_cast<IShellExtInit*>(init)->Release();
    EXPECT_EQ(library.CanUnloadNow(), S_OK);
}

TEST_F(ServerTest, RegistersItsClassAndRemovesItAgain) {
    // ReadString with an empty name reads a key's default value.
    const QString clsid = QStringLiteral("\\CLSID\\{30578CB8-F212-4BCD-839C-C23EF1525D38}");
    const QString progId = QStringLiteral("\\qmpcm.QuarrymapperProContext");
    ASSERT_EQ(library.RegisterServer(), S_OK);
    TRegistry classes(RegistryRoot::ClassesRoot);
    ASSERT_TRUE(classes.OpenKey(clsid, false));
    EXPECT_EQ(classes.ReadString(QString()), QStringLiteral("Quarrymapper Pro Context Menu"));
    ASSERT_TRUE(classes.OpenKey(clsid + QStringLiteral("\\InprocServer32"), false));
    EXPECT_EQ(classes.ReadString(QString()), QStringLiteral(QM_QMPCM_LIBRARY));
    EXPECT_EQ(classes.ReadString(QStringLiteral("ThreadingModel")), QStringLiteral("Apartment"));
    ASSERT_TRUE(classes.OpenKey(clsid + QStringLiteral("\\ProgID"), false));
    // mid(1) drops the leading backslash of the ProgID key; mid(7) below drops "\CLSID\" to leave
    // the bare class id.
    EXPECT_EQ(classes.ReadString(QString()), progId.mid(1));
    ASSERT_TRUE(classes.OpenKey(progId + QStringLiteral("\\Clsid"), false));
    EXPECT_EQ(classes.ReadString(QString()), clsid.mid(7));
    classes.CloseKey();

    // A key the extension does not own is created so that unregistering can be seen to leave it
    // alone.
    ASSERT_TRUE(classes.OpenKey(QStringLiteral("\\Folder\\Other"), true));
    classes.CloseKey();
    EXPECT_EQ(library.UnregisterServer(), S_OK);
    EXPECT_FALSE(classes.KeyExists(clsid));
    EXPECT_FALSE(classes.KeyExists(progId));
    EXPECT_TRUE(classes.KeyExists(QStringLiteral("\\Folder\\Other")));
    // Unregistering again, with the keys already gone, still succeeds.
    EXPECT_EQ(library.UnregisterServer(), S_OK);
}

} // namespace
} // namespace qm::test
