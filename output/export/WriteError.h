// The exception every file writer of the export raises when the file system refuses a write
// (full disk, lost device, quota): the export engine reports it as a write error.
#pragma once

#include <QString>

#include <stdexcept>

namespace qm {

class EWriteError : public std::runtime_error {
  public:
    explicit EWriteError(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

  private:
    QString FMessage;
};

} // namespace qm
