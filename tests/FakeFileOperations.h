// File operations that only record what they were asked, for window tests: each call is
// kept as a line, and the answers are whatever the test sets beforehand.
#pragma once

#include "core/shell/FileOperations.h"

#include <QStringList>

#include <functional>

namespace qm::test {

class FakeFileOperations : public IFileOperations {
  public:
    struct Call {
        QString operation; // "Trash", "Delete", "Copy", "Move", "Rename", "Open", ...
        QByteArrayList paths;
        QByteArray target; // folder of Copy and Move, new name of Rename
        // As the window described them: the entries of Trash, Delete and Rename, the folder
        // of Copy and Move.
        ListedEntries listed;
    };

    std::vector<Call> calls;
    // The status every entry of the next reports gets, and the answer of Open and the starters.
    FileOpStatus status = FileOpStatus::Done;
    // The errno that failed and refused entries carry.
    int failure = 0;
    QString launchError;
    // Called before each source of Trash, Delete, Copy and Move is reported to the progress
    // callback.
    std::function<void(const QByteArray& source)> beforeEach;

    FileOpReport Trash(const ListedEntries& entries, const FileOpProgress& progress) override {
        return Record("Trash", Paths(entries), {}, entries, progress);
    }
    FileOpReport Delete(const ListedEntries& entries, const FileOpProgress& progress) override {
        return Record("Delete", Paths(entries), {}, entries, progress);
    }
    FileOpReport Copy(const QByteArrayList& sources, const ListedEntry& folder,
                      const FileOpProgress& progress) override {
        return Record("Copy", sources, folder.path, {folder}, progress);
    }
    FileOpReport Move(const QByteArrayList& sources, const ListedEntry& folder,
                      const FileOpProgress& progress) override {
        return Record("Move", sources, folder.path, {folder}, progress);
    }
    FileOpEntry Rename(const ListedEntry& listed, const QByteArray& newName) override {
        const QByteArray& path = listed.path;
        FileOpReport report = Record("Rename", {path}, newName, {listed});
        FileOpEntry entry = report.entries.front();
        if (entry.status == FileOpStatus::Done)
            entry.destination = path.left(path.lastIndexOf('/') + 1) + newName;
        return entry;
    }
    QString Open(const QByteArray& path) override { return Launch("Open", path); }
    QString ShowInFileManager(const QByteArray& folder) override {
        return Launch("ShowInFileManager", folder);
    }
    QString OpenTerminal(const QByteArray& folder) override { return Launch("OpenTerminal", folder); }
    void ShowProperties(const QByteArrayList& paths) override {
        calls.push_back({"ShowProperties", paths, {}, {}});
    }

  private:
    // With a progress callback each source asks it first; once it answers false, that
    // source and the rest are reported cancelled.
    static QByteArrayList Paths(const ListedEntries& entries) {
        QByteArrayList paths;
        for (const ListedEntry& entry : entries)
            paths.push_back(entry.path);
        return paths;
    }
    FileOpReport Record(const QString& operation, const QByteArrayList& paths, const QByteArray& target,
                        const ListedEntries& listed, const FileOpProgress& progress = {}) {
        calls.push_back({operation, paths, target, listed});
        FileOpReport report;
        bool cancelled = false;
        for (const QByteArray& path : paths) {
            if (beforeEach) beforeEach(path);
            cancelled = cancelled || (progress && !progress(path, 0));
            FileOpEntry entry{path, {}, cancelled ? FileOpStatus::Cancelled : status, 0, {}};
            if (entry.status == FileOpStatus::Failed || entry.status == FileOpStatus::Refused)
                entry.error = failure;
            if (entry.status == FileOpStatus::Done && !target.isEmpty() && operation != "Rename")
                entry.destination = target + '/' + path.mid(path.lastIndexOf('/') + 1);
            report.entries.push_back(entry);
        }
        report.cancelled = cancelled || status == FileOpStatus::Cancelled;
        return report;
    }
    QString Launch(const QString& operation, const QByteArray& path) {
        calls.push_back({operation, {path}, {}, {}});
        return launchError;
    }
};

} // namespace qm::test
