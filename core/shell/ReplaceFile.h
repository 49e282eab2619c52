// Writing a whole small file so that readers see either the old content or the new one:
// the content goes to a temporary file beside the target, which then takes its name.
#pragma once

#include <QByteArray>

#include <string>
#include <sys/types.h>

namespace qm {

// Replaces (or creates) the file at path (raw bytes) with content and gives it mode.
// Returns 0, or the errno of the step that failed; the old file is then unchanged.
int ReplaceFileContent(const std::string& path, const QByteArray& content, mode_t mode);

} // namespace qm
