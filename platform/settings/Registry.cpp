/*
 * Maps "\"-separated key paths onto one RegistryStore for the current root. Every read takes a
 * fresh Snapshot from the store and searches it, and the snapshot is kept in FSnapshot so that
 * returned references stay valid. Every change goes through FStore->Modify with a callback on the
 * root node, whose bool reports whether it changed anything. The open-key state (FKeyOpen,
 * FReadOnly, FCurrentPath) decides how relative paths resolve and whether value writes are
 * allowed. Store failures come as ERegistryException; the key operations that answer bool turn
 * them into false, while creates, replaces and value writes rethrow them with the key or value
 * name.
 */
#include "platform/settings/Registry.h"

namespace qm {

namespace {

// Produces messages such as "Failed to get data for 'Width'".
[[noreturn]] void Fail(const char* message, const QString& name) {
    throw ERegistryException(QStringLiteral("%1 '%2'").arg(QLatin1String(message), name).toStdString());
}

// A change the store could not write: its reason (the file and what the system said) goes on
// with the message, so whoever shows the failure can say why.
[[noreturn]] void FailStoring(const char* message, const QString& name, const ERegistryException& reason) {
    throw ERegistryException(QStringLiteral("%1 '%2': %3")
                                 .arg(QLatin1String(message), name, QString::fromStdString(reason.what()))
                                 .toStdString());
}

} // namespace

// Each root has its own store, created here and again by SetRootKey.
TRegistry::TRegistry(RegistryRoot root) : FRoot(root), FStore(std::make_unique<RegistryStore>(root)) {}

TRegistry::~TRegistry() = default;

// The key is closed first so a relative path cannot carry over into another root, and the snapshot
// is dropped because it came from the old store.
void TRegistry::SetRootKey(RegistryRoot root) {
    CloseKey();
    FRoot = root;
    FStore = std::make_unique<RegistryStore>(root);
    FSnapshot.reset();
}

// With a key open, "Sub" under the open path Software\App is resolved below that path; a leading
// backslash always starts again at the root.
QStringList TRegistry::Resolve(const QString& key) const {
    if (key.startsWith(QLatin1Char('\\')) || !FKeyOpen) return SplitRegistryPath(key);
    return FCurrentPath + SplitRegistryPath(key);
}

// The callback reports a change only when the path was missing, so opening or creating an existing
// key changes nothing.
void TRegistry::AddKeyPath(const QStringList& path) {
    FStore->Modify([&](RegistryKeyNode& root) {
        const bool missing = !root.Find(path);
        root.Add(path);
        return missing;
    });
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    const QStringList path = Resolve(key);
    FSnapshot = FStore->Snapshot();
    if (!FSnapshot->Find(path)) {
        if (!canCreate) return false;
        try {
            AddKeyPath(path);
        } catch (const ERegistryException&) {
            return false;
        }
    }
    // The open-key state changes only on success; a failed open leaves any previously open key
    // open.
    FCurrentPath = path;
    FKeyOpen = true;
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    const QStringList path = Resolve(key);
    FSnapshot = FStore->Snapshot();
    if (!FSnapshot->Find(path)) return false;
    FCurrentPath = path;
    FKeyOpen = true;
    FReadOnly = true;
    return true;
}

// FSnapshot is kept, so a reference from an earlier read stays valid.
void TRegistry::CloseKey() {
    FKeyOpen = false;
    FReadOnly = false;
    FCurrentPath.clear();
}

bool TRegistry::KeyExists(const QString& key) {
    FSnapshot = FStore->Snapshot();
    return FSnapshot->Find(Resolve(key)) != nullptr;
}

bool TRegistry::CreateKey(const QString& key) {
    const QStringList path = Resolve(key);
    // An empty path is the root itself, which cannot be created.
    if (path.isEmpty()) Fail("Failed to create key", key);
    try {
        AddKeyPath(path);
    } catch (const ERegistryException& error) {
        FailStoring("Failed to create key", key, error);
    }
    return true;
}

bool TRegistry::DeleteKey(const QString& key) {
    const QStringList path = Resolve(key);
    // The root itself cannot be deleted.
    if (path.isEmpty()) return false;
    try {
        return FStore->Modify([&](RegistryKeyNode& root) {
            // The parent is looked up inside the same change, so the check and the removal cannot
            // be split by another writer.
            RegistryKeyNode* parent = root.Find(path.mid(0, path.size() - 1));
            return parent && parent->RemoveKey(path.last());
        });
    } catch (const ERegistryException&) {
        return false;
    }
}

bool TRegistry::CopyKey(const QString& sourceKey, const QString& targetKey) {
    const QStringList source = Resolve(sourceKey);
    const QStringList target = Resolve(targetKey);
    if (target.isEmpty()) return false;
    try {
        return FStore->Modify([&](RegistryKeyNode& root) {
            const RegistryKeyNode* from = root.Find(source);
            if (!from || root.Find(target)) return false;
            // Cloned before the target's parents are added, so a copy into the source's own
            // subtree cannot see itself.
            auto copy = from->Clone(target.last());
            // Add creates the target's missing parents and returns the parent, which then takes
            // the clone.
            root.Add(target.mid(0, target.size() - 1)).AdoptKey(std::move(copy));
            return true;
        });
    } catch (const ERegistryException&) {
        return false;
    }
}

void TRegistry::ReplaceKeyValues(const QString& key, const std::vector<RegistryValue>& values) {
    const QStringList path = Resolve(key);
    if (path.isEmpty()) Fail("Failed to replace key", key);
    try {
        FStore->Modify([&](RegistryKeyNode& root) {
            // Missing parents are created, and an existing key keeps its stored spelling while its
            // contents are swapped.
            RegistryKeyNode& parent = root.Add(path.mid(0, path.size() - 1));
            const RegistryKeyNode* old = parent.FindKey(path.last());
            auto replacement = std::make_unique<RegistryKeyNode>(old ? old->Name() : path.last());
            for (const RegistryValue& value : values)
                replacement->SetValue(value);
            parent.AdoptKey(std::move(replacement));
            return true;
        });
    } catch (const ERegistryException& error) {
        FailStoring("Failed to replace key", key, error);
    }
}

// A fresh snapshot each time shows changes made through other objects; a key deleted meanwhile
// gives null.
const RegistryKeyNode* TRegistry::CurrentNode() {
    if (!FKeyOpen) return nullptr;
    FSnapshot = FStore->Snapshot();
    return FSnapshot->Find(FCurrentPath);
}

QStringList TRegistry::GetKeyNames() {
    const RegistryKeyNode* node = CurrentNode();
    return node ? node->KeyNames() : QStringList();
}

QStringList TRegistry::GetValueNames() {
    const RegistryKeyNode* node = CurrentNode();
    return node ? node->ValueNames() : QStringList();
}

bool TRegistry::ValueExists(const QString& name) {
    const RegistryKeyNode* node = CurrentNode();
    return node && node->FindValue(name);
}

bool TRegistry::DeleteValue(const QString& name) {
    // Unlike the value writes, this fails quietly with false.
    if (!FKeyOpen || FReadOnly) return false;
    try {
        return FStore->Modify([&](RegistryKeyNode& root) {
            RegistryKeyNode* node = root.Find(FCurrentPath);
            return node && node->RemoveValue(name);
        });
    } catch (const ERegistryException&) {
        return false;
    }
}

// The reference points into FSnapshot and is valid only until the next read or snapshot replaces
// it; the typed readers copy the value out.
const RegistryValue& TRegistry::ReadValue(const QString& name, RegistryDataType type) {
    const RegistryKeyNode* node = CurrentNode();
    const RegistryValue* value = node ? node->FindValue(name) : nullptr;
    if (!value) Fail("Failed to get data for", name);
    if (value->type != type) Fail("Invalid data type for", name);
    return *value;
}

QString TRegistry::ReadString(const QString& name) {
    return ReadValue(name, RegistryDataType::String).text;
}

int32_t TRegistry::ReadInteger(const QString& name) {
    return ReadValue(name, RegistryDataType::Integer).integer;
}

// Any non-zero integer counts as true, 2 included; a missing value throws just as ReadInteger
// does.
bool TRegistry::ReadBool(const QString& name) {
    return ReadInteger(name) != 0;
}

QByteArray TRegistry::ReadBinaryData(const QString& name) {
    return ReadValue(name, RegistryDataType::Binary).binary;
}

void TRegistry::WriteValue(const RegistryValue& value) {
    // Writing without an open key, or through a read-only one, throws instead of answering false.
    if (!FKeyOpen || FReadOnly) Fail("Failed to set data for", value.name);
    bool deleted = false;
    try {
        FStore->Modify([&](RegistryKeyNode& root) {
            RegistryKeyNode* node = root.Find(FCurrentPath);
            // Set inside the callback, because only the store's root shows whether the open key
            // still exists.
            deleted = !node;                      // deleted meanwhile
            return node && node->SetValue(value); // an unchanged value is not written again
        });
    } catch (const ERegistryException& error) {
        FailStoring("Failed to set data for", value.name, error);
    }
    // Thrown after the try block, so this failure is not caught and rewrapped as a storing
    // failure.
    if (deleted) Fail("Failed to set data for", value.name);
}

void TRegistry::WriteString(const QString& name, const QString& value) {
    RegistryValue entry;
    entry.name = name;
    entry.type = RegistryDataType::String;
    entry.text = value;
    WriteValue(entry);
}

void TRegistry::WriteInteger(const QString& name, int32_t value) {
    RegistryValue entry;
    entry.name = name;
    entry.type = RegistryDataType::Integer;
    entry.integer = value;
    WriteValue(entry);
}

// Stored as an integer, so ReadInteger reads it too.
void TRegistry::WriteBool(const QString& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value) {
    RegistryValue entry;
    entry.name = name;
    entry.type = RegistryDataType::Binary;
    entry.binary = value;
    WriteValue(entry);
}

} // namespace qm
