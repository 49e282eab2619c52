/*
 * Writes and removes the extension's entries under the classes root. The class-id key holds its
 * description, library path, threading model and program id, and a program-id key points back at
 * the class id. The class-id text comes from the compiled-in GUID, and the program id from the
 * loaded library's file name, which dladdr finds.
 */
#include "shellext/ServerRegistration.h"

#include "core/settings/RegistryAccess.h"
#include "shellext/QMPCMImpl.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace qm {

namespace {

const QString ClassName = QStringLiteral("QuarrymapperProContext");
const QString Description = QStringLiteral("Quarrymapper Pro Context Menu");
// A key's own value, shown as "(default)" by registry tools.
const QString DefaultValue;

QString ClassKey() {
    return QStringLiteral("\\CLSID\\") + ExtensionClassIdText();
}

// Sets the key's own value and, when a name is given, one more named value beside it. False when
// WithRegistryKey reports the key could not be written.
bool WriteDefault(const QString& key, const QString& value, const QString& name = DefaultValue,
                  const QString& extraValue = QString()) {
    return WithRegistryKey(RegistryRoot::ClassesRoot, key, KeyAccess::Write, [&](TRegistry& registry) {
        registry.WriteString(DefaultValue, value);
        if (!name.isEmpty()) registry.WriteString(name, extraValue);
    });
}

} // namespace

QString ExtensionClassIdText() {
    const com::GUID& id = CLSID_QuarrymapperProContext;
    // Each field is zero-padded hex: Data1 to 8 digits, Data2 and Data3 to 4.
    QString text = QStringLiteral("{%1-%2-%3-")
                       .arg(id.Data1, 8, 16, QLatin1Char('0'))
                       .arg(id.Data2, 4, 16, QLatin1Char('0'))
                       .arg(id.Data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        // The dash after the second byte of Data4 splits it into the 4-digit and 12-digit groups
        // of the braced form.
        if (i == 2) text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(id.Data4[i], 2, 16, QLatin1Char('0'));
    }
    // Upper-cased before the closing brace is added.
    return text.toUpper() + QLatin1Char('}');
}

QString ExtensionProgramId() {
    // Example: a library at /usr/lib/qmext.so gives "qmext.QuarrymapperProContext".
    return QFileInfo(ExtensionLibraryPath()).completeBaseName() + QLatin1Char('.') + ClassName;
}

bool RegisterExtension(const QString& libraryPath) {
    const QString programId = ExtensionProgramId();
    // The chain stops at the first failed write, and keys written before it stay in place.
    return WriteDefault(ClassKey(), Description) &&
           WriteDefault(ClassKey() + QStringLiteral("\\InprocServer32"), libraryPath,
                        QStringLiteral("ThreadingModel"), QStringLiteral("Apartment")) &&
           WriteDefault(ClassKey() + QStringLiteral("\\ProgID"), programId) &&
           WriteDefault(QLatin1Char('\\') + programId, Description) &&
           WriteDefault(QLatin1Char('\\') + programId + QStringLiteral("\\Clsid"), ExtensionClassIdText());
}

bool UnregisterExtension() {
    TRegistry registry(RegistryRoot::ClassesRoot);
    bool removed = true;
    // A key that is already missing counts as removed. A failed delete makes the result false, but
    // the other key is still tried.
    for (const QString& key : {ClassKey(), QLatin1Char('\\') + ExtensionProgramId()})
        if (registry.KeyExists(key) && !registry.DeleteKey(key)) removed = false;
    return removed;
}

QString ExtensionLibraryPath() {
    Dl_info info{};
    // Asking dladdr about one of the library's own functions names the file this code was loaded
    // from. The result is empty when it cannot tell.
    if (dladdr(reinterpret_cast<const void*>(&ExtensionLibraryPath), &info) == 0 || info.dli_fname == nullptr)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

} // namespace qm
