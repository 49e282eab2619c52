// The folders a report scan could not read: they show as empty in every report, so the run
// says how many there were and names the first of them once the scan is done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class TConsole;

class TUnreadableFolderList {
  public:
    // How many paths the console names; the count line gives the rest.
    static constexpr size_t kNamedFolders = 10;

    // A folder whose listing could not be read, as its path bytes.
    void Add(std::string path);
    int64_t Count() const { return FCount; }
    // The window program's count line ("1 folder could not be read"), then the first paths,
    // one a line; nothing when every folder was read.
    void Print(TConsole& console) const;

  private:
    int64_t FCount = 0;
    std::vector<std::string> FNamed;
};

} // namespace qm
