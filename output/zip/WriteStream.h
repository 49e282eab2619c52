// The write-only stream that the archive chain is made of (checksum, deflate, archive file),
// and the error every link throws when a write cannot be completed.
#pragma once

#include <QString>

#include <cstddef>
#include <exception>

namespace qm {

class TStreamError : public std::exception {
  public:
    explicit TStreamError(QString message) : FMessage(std::move(message)) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return "stream error"; }

  private:
    QString FMessage;
};

// Only writing is offered: the links of a chain are never read back or repositioned
// through this interface, so there is nothing to refuse at run time.
class TWriteStream {
  public:
    virtual ~TWriteStream() = default;
    virtual void Write(const void* buffer, size_t count) = 0;
};

} // namespace qm
