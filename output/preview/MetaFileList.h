// The page store of the print-preview component: recorded pages one after the other in one
// stream, in memory or in a private temporary file, with the offset at which each begins. Only
// the page last asked for is kept decoded. In memory the store holds at most MemoryLimit bytes;
// the page that would pass it moves the whole store to a temporary file on disk (the user's
// cache folder, else the temporary folder, never the runtime folder, which lives in memory),
// so a long document costs disk, not memory. The file has no name: it is unlinked as soon as
// it is open, so nothing is left behind, not even after a crash.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace qm {

class TMetaFileList {
  public:
    static constexpr int64_t DefaultMemoryLimit = int64_t{32} << 20;

    TMetaFileList();
    ~TMetaFileList();
    TMetaFileList(const TMetaFileList&) = delete;
    TMetaFileList& operator=(const TMetaFileList&) = delete;

    // Appends a page; false when the temporary file could not take it (the page is then lost
    // and reads as empty).
    bool Add(const QByteArray& page);
    int Count() const { return static_cast<int>(FOffsets.size()); }
    // Page index (0-based), decoded into the one cached page; out of range (or unreadable) gives
    // an empty page.
    const QByteArray& GetPage(int index);
    // Sizes the store for a document of pageCount pages like those stored so far: one that
    // will pass the memory limit moves to the temporary file now, while it holds little,
    // rather than by a long copy when it passes the limit; one that fits reserves its memory,
    // so that appending never copies the pages. False when the temporary file could not be
    // made (the store stays in memory).
    bool PlanFor(int pageCount);
    // Forgets all pages and removes the temporary file.
    void Clear();

    bool UseTempFile() const { return FUseTempFile; }
    // Moves the pages present into a stream of the new kind; going back to memory removes the
    // temporary file. False when no temporary file could be made (the store stays in memory).
    bool SetUseTempFile(bool value);
    // True while the pages live in the temporary file (asked for, or past the memory limit).
    bool InTempFile() const { return FFile != nullptr; }
    // Bytes held by the pages, wherever they are.
    int64_t StreamSize() const { return FEnd; }
    // Bytes of pages on disk: the whole stream while it lives in the temporary file.
    int64_t SpilledBytes() const { return FFile ? FEnd : 0; }
    // The folder the temporary file goes to (the cache folder, made when missing, else the
    // temporary folder).
    static QString TempFolder();

    int64_t MemoryLimit() const { return FMemoryLimit; }
    void SetMemoryLimit(int64_t bytes) { FMemoryLimit = bytes; }

  private:
    bool OpenTempFile();
    bool MoveToFile();
    bool MoveToMemory();
    void RemoveTempFile();
    bool ReadRange(int64_t offset, int64_t size, QByteArray& into) const;

    std::vector<int64_t> FOffsets;
    int64_t FEnd = 0;
    QByteArray FMemory;
    std::unique_ptr<QIODevice> FFile;
    bool FUseTempFile = false;
    int64_t FMemoryLimit = DefaultMemoryLimit;
    int FCachedIndex = -1;
    QByteArray FCached;
};

} // namespace qm
