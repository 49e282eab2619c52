// The file behind one registry root: a JSON document read on demand and changed under an
// exclusive lock, so that several processes writing at once never lose each other's values and
// a reader never sees half a file. docs/settings-store.md describes locations and format.
#pragma once

#include "platform/settings/RegistryTree.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/types.h>

namespace qm {

enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot };

// Raised by the registry for a missing or mistyped value and for a change that could not be
// stored; settings readers catch it and carry on with their defaults.
class ERegistryException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The JSON file that holds a root; QUARRYMAPPER_CONFIG_DIR, when set, holds all of them.
QString RegistryFilePath(RegistryRoot root);

// One object serves one thread; separate objects (in one process or several) may share a file.
class RegistryStore {
  public:
    explicit RegistryStore(RegistryRoot root);
    RegistryStore(QString filePath, bool machineWide);

    const QString& FilePath() const { return FFilePath; }

    // The tree as the file holds it now; the file is read again only when it was replaced.
    std::shared_ptr<const RegistryKeyNode> Snapshot();

    // Re-reads the file under the lock, lets `change` edit that fresh tree (it returns false when
    // it changed nothing) and writes the result through a synced temporary file renamed over the
    // old one. A file that could not be fully understood is first kept aside as "*.corrupt".
    // Returns whether anything was written; throws ERegistryException when it cannot be.
    bool Modify(const std::function<bool(RegistryKeyNode&)>& change);

  private:
    struct FileIdentity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        int64_t mtimeNs = 0;
        int64_t ctimeNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    struct LoadedFile {
        std::shared_ptr<RegistryKeyNode> tree;
        FileIdentity identity;
        bool damaged = false;
    };

    LoadedFile Load() const;
    FileIdentity CurrentIdentity() const;
    void WriteFile(const RegistryKeyNode& tree, bool keepOldAside) const;

    QString FFilePath;
    mode_t FFileMode;
    mode_t FFolderMode;
    std::shared_ptr<const RegistryKeyNode> FCached;
    FileIdentity FCachedIdentity;
};

} // namespace qm
