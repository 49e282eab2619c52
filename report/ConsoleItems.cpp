/*
 * Builds paths from stored strings: a file's is its folder path plus its name, and a folder's
 * parent is cut from its own path.
 */
#include "report/ConsoleItems.h"

#include "core/items/TypeList.h"

namespace qm {

std::string TConsoleFileItem::GetFullPathUTF8() const {
    std::string path = *FFolderPath;
    path.append(GetNameUTF8());
    return path;
}

// Trailing slashes go but a lone "/" stays: "/a/b/" gives "/a/", and a bare "b" gives an empty
// text.
QString TConsoleFolderItem::GetParentPath() const {
    std::string path = FFullPath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    return QString::fromStdString(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
}

void TConsoleFolderItem::UpdateType() {
    if (GetTypeIndex() != -1 || !TypeList) return;
    SetTypeIndex(TypeList->FindOrAddTypeName(FTypeName.isEmpty() ? QStringLiteral("Folder") : FTypeName));
}

} // namespace qm
