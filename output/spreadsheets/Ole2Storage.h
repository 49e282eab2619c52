// Compound (OLE2) files through libgsf: reading the streams of an existing file and writing
// a new one that holds a workbook stream beside copies of the source's other entries.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Ole2Source {
  public:
    // Throws std::runtime_error when the file cannot be read or is not a compound file.
    explicit Ole2Source(const QString& fileName);
    ~Ole2Source();
    Ole2Source(const Ole2Source&) = delete;
    Ole2Source& operator=(const Ole2Source&) = delete;

    // The exact name of a top-level stream, matched without regard to case; empty when none.
    std::string FindStream(const char* name) const;
    std::string ReadStream(const std::string& name) const;
    void* Root() const { return FRoot; } // GsfInfile*

  private:
    void* FRoot = nullptr;
};

// Writes a compound file to the open file descriptor fd: the stream streamName made of the
// given pieces in order, then (when source is given) every other entry of the source, copied.
// Throws EWriteError when a write fails.
void WriteCompoundFile(int fd, const std::string& streamName, const std::vector<std::string_view>& pieces,
                       const Ole2Source* source);

} // namespace qm
