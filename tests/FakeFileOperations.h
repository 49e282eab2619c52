// File operations that only record what they were asked, for window tests: each call is
// kept as a line, and the answers are whatever the test sets beforehand.
#pragma once

#include "core/shell/FileOperations.h"

#include <QStringList>

namespace qm::test {

class FakeFileOperations : public IFileOperations {
  public:
    struct Call {
        QString operation; // "Trash", "Delete", "Copy", "Move", "Rename", "Open", ...
        QByteArrayList paths;
        QByteArray target; // folder of Copy and Move, new name of Rename
    };

    std::vector<Call> calls;
    // The status every entry of the next reports gets, and the answer of Open and the starters.
    FileOpStatus status = FileOpStatus::Done;
    QString launchError;

    FileOpReport Trash(const QByteArrayList& paths) override { return Record("Trash", paths, {}); }
    FileOpReport Delete(const QByteArrayList& paths, const FileOpProgress&) override {
        return Record("Delete", paths, {});
    }
    FileOpReport Copy(const QByteArrayList& sources, const QByteArray& folder, const FileOpProgress&) override {
        return Record("Copy", sources, folder);
    }
    FileOpReport Move(const QByteArrayList& sources, const QByteArray& folder, const FileOpProgress&) override {
        return Record("Move", sources, folder);
    }
    FileOpEntry Rename(const QByteArray& path, const QByteArray& newName) override {
        FileOpReport report = Record("Rename", {path}, newName);
        FileOpEntry entry = report.entries.front();
        if (entry.status == FileOpStatus::Done) entry.destination = path.left(path.lastIndexOf('/') + 1) + newName;
        return entry;
    }
    QString Open(const QByteArray& path) override { return Launch("Open", path); }
    QString ShowInFileManager(const QByteArray& folder) override { return Launch("ShowInFileManager", folder); }
    QString OpenTerminal(const QByteArray& folder) override { return Launch("OpenTerminal", folder); }
    void ShowProperties(const QByteArrayList& paths) override { calls.push_back({"ShowProperties", paths, {}}); }

  private:
    FileOpReport Record(const QString& operation, const QByteArrayList& paths, const QByteArray& target) {
        calls.push_back({operation, paths, target});
        FileOpReport report;
        for (const QByteArray& path : paths) {
            FileOpEntry entry{path, {}, status, 0, {}};
            if (status == FileOpStatus::Done && !target.isEmpty() && operation != "Rename")
                entry.destination = target + '/' + path.mid(path.lastIndexOf('/') + 1);
            report.entries.push_back(entry);
        }
        report.cancelled = status == FileOpStatus::Cancelled;
        return report;
    }
    QString Launch(const QString& operation, const QByteArray& path) {
        calls.push_back({operation, {path}, {}});
        return launchError;
    }
};

} // namespace qm::test
