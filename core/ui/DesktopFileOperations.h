// The file operations on a Linux desktop: the disk work of core/shell, opening through the
// desktop's handler for the file's type, and the file manager's properties dialog over the
// session bus.
#pragma once

#include "core/shell/FileOperations.h"

namespace qm {

class DesktopFileOperations : public IFileOperations {
  public:
    FileOpReport Trash(const ListedEntries& entries, const FileOpProgress& progress) override;
    FileOpReport Delete(const ListedEntries& entries, const FileOpProgress& progress) override;
    FileOpReport Copy(const QByteArrayList& sources, const ListedEntry& folder,
                      const FileOpProgress& progress) override;
    FileOpReport Move(const QByteArrayList& sources, const ListedEntry& folder,
                      const FileOpProgress& progress) override;
    FileOpEntry Rename(const ListedEntry& entry, const QByteArray& newName) override;
    QString Open(const QByteArray& path) override;
    QString ShowInFileManager(const QByteArray& folder) override;
    QString OpenTerminal(const QByteArray& folder) override;
    void ShowProperties(const QByteArrayList& paths) override;
};

} // namespace qm
