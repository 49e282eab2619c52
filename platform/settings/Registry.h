// Typed settings under the three registry roots (current user, local machine, classes root),
// kept in one JSON file per root. Key paths are "\"-separated; a leading backslash makes a
// path absolute under the root, otherwise it is relative to the open key. Key and value names
// ignore case and keep the spelling they were first written with. Reading a missing value or
// one of another type throws ERegistryException, so a settings reader stops at the first gap.
#pragma once

#include "platform/settings/RegistryStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace qm {

class TRegistry {
  public:
    explicit TRegistry(RegistryRoot root = RegistryRoot::CurrentUser);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    RegistryRoot RootKey() const { return FRoot; }
    void SetRootKey(RegistryRoot root); // closes the open key
    // The open key's path without a leading backslash; empty when none is open.
    QString CurrentPath() const { return FCurrentPath.join(QLatin1Char('\\')); }

    // Opens a key for reading and writing; when it is missing it is created if `canCreate`,
    // else the call fails. False also when the key cannot be created (store not writable).
    bool OpenKey(const QString& key, bool canCreate);
    // Opens an existing key for reading only: every write through it throws.
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();

    bool KeyExists(const QString& key);
    // Creates a key with its missing parents; throws when the store cannot be written.
    bool CreateKey(const QString& key);
    // Deletes a key with all its subkeys; false when it is missing or cannot be deleted.
    bool DeleteKey(const QString& key);
    // Copies a key with its values and all its subkeys to a new key, leaving the source in place.
    // Does nothing (false) when the source is missing, the target already exists, or the store
    // cannot be written; the check and the copy happen as one change of the file.
    bool CopyKey(const QString& sourceKey, const QString& targetKey);
    // Replaces a key (created with its missing parents) by one holding exactly `values`: its
    // old values and subkeys go. The whole replacement is one change of the file, so a reader
    // or a crash sees the old key or the new one, never a half-written one. Throws when the
    // store cannot be written, leaving the old key as it was.
    void ReplaceKeyValues(const QString& key, const std::vector<RegistryValue>& values);
    // The open key's subkeys and values (stored spelling); empty when no key is open.
    QStringList GetKeyNames();
    QStringList GetValueNames();

    bool ValueExists(const QString& name);
    bool DeleteValue(const QString& name);

    QString ReadString(const QString& name);
    int32_t ReadInteger(const QString& name);
    bool ReadBool(const QString& name); // an integer, true when not 0
    QByteArray ReadBinaryData(const QString& name);

    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int32_t value);
    void WriteBool(const QString& name, bool value); // the integer 1 or 0
    void WriteBinaryData(const QString& name, const QByteArray& value);

  private:
    QStringList Resolve(const QString& key) const;
    const RegistryKeyNode* CurrentNode();     // null when no key is open or it vanished
    void AddKeyPath(const QStringList& path); // throws when the store cannot be written
    const RegistryValue& ReadValue(const QString& name, RegistryDataType type);
    void WriteValue(const RegistryValue& value);

    RegistryRoot FRoot;
    std::unique_ptr<RegistryStore> FStore;
    std::shared_ptr<const RegistryKeyNode> FSnapshot; // keeps the last value read alive
    bool FKeyOpen = false;
    bool FReadOnly = false;
    QStringList FCurrentPath;
};

} // namespace qm
