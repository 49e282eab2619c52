/*
 * Writes content through a TFileReplacement in order: set the mode, open, write, commit; the first
 * failing step ends it and its error is returned.
 */
#include "core/shell/ReplaceFile.h"

#include "platform/FileReplacement.h"

namespace qm {

int ReplaceFileContent(const std::string& path, const QByteArray& content, mode_t mode) {
    TFileReplacement file(path);
    file.SetMode(mode);
    const bool ok =
        file.Open() && file.Write(content.constData(), static_cast<size_t>(content.size())) && file.Commit();
    return ok ? 0 : file.Error();
}

} // namespace qm
