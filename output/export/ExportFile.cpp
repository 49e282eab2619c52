/*
 * A buffered output file. Create and OpenAppend first abandon whatever the object held, so each
 * object has at most one target, either a replacement or an append. Writes collect in FBuffer, and
 * once it reaches kFlushSize (262144 bytes) Flush sends it to the open target, throwing
 * EWriteError if the write is refused. Commit flushes and then commits the target. Abandon, which
 * the destructor also calls, drops the buffer and both targets.
 */
#include "output/export/ExportFile.h"

#include "output/export/WriteError.h"
#include "platform/writes/FileAppend.h"
#include "platform/writes/FileReplacement.h"
#include "platform/LosslessText.h"

namespace qm {

TExportFile::TExportFile() = default;

TExportFile::~TExportFile() {
    Abandon();
}

bool TExportFile::Create(const QString& fileName) {
    Abandon();
    FNew = std::make_unique<TFileReplacement>(LosslessEncode(fileName).toStdString());
    if (!FNew->Open()) {
        ErrorMessage = FNew->Reason();
        FNew.reset();
        return false;
    }
    // The headroom above the flush size lets a write that crosses the threshold usually fit
    // without reallocating.
    FBuffer.reserve(kFlushSize + 4096);
    return true;
}

bool TExportFile::OpenAppend(const QString& fileName) {
    Abandon();
    auto file = std::make_unique<TFileAppend>(LosslessEncode(fileName).toStdString());
    switch (file->Open()) {
    case TFileAppend::TOpen::NoFile:
        // A missing file falls back to Create, so appending to a new name makes a new file.
        return Create(fileName);
    case TFileAppend::TOpen::Failed:
        ErrorMessage = file->Reason();
        return false;
    case TFileAppend::TOpen::Opened:
        break;
    }
    FAppend = std::move(file);
    FBuffer.reserve(kFlushSize + 4096);
    return true;
}

void TExportFile::Write(std::string_view bytes) {
    FBuffer.append(bytes);
    Written();
}

void TExportFile::Flush() {
    if (FBuffer.empty()) return;
    if (FNew) {
        if (!FNew->Write(FBuffer.data(), FBuffer.size())) throw EWriteError(FNew->Reason());
    } else if (FAppend) {
        if (!FAppend->Write(FBuffer)) throw EWriteError(FAppend->Reason());
    }
    FBuffer.clear();
}

void TExportFile::Commit() {
    Flush();
    if (FNew) {
        // The target is moved out before its commit, so after a commit that throws, a later
        // Abandon finds nothing left to undo.
        std::unique_ptr<TFileReplacement> file = std::move(FNew);
        if (!file->Commit()) throw EWriteError(file->Reason());
    } else if (FAppend) {
        std::unique_ptr<TFileAppend> file = std::move(FAppend);
        if (!file->Commit()) throw EWriteError(file->Reason());
    }
}

void TExportFile::Abandon() {
    FBuffer.clear();
    FNew.reset();    // a replacement freed without commit removes its temporary file
    FAppend.reset(); // an append freed without commit is cut back to its old length
}

} // namespace qm
