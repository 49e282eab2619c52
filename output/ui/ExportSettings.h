// The export dialog's stored choices: format, parts to include, CSV options and size unit,
// kept under the program's "Export" key.
#pragma once

#include <cstdint>

namespace qm {

class TRegistry;

struct TExportSettings {
    int32_t Type = 0; // format combo index
    bool Title = true;
    bool Headers = true;
    bool Totals = true;
    bool Quote = false;
    bool Empty = false;
    int32_t Size = 1; // 1 bytes, 2 KB, 3 MB, 4 GB

    // The defaults, then the stored values in order: the first one missing or of another
    // type ends the reading, and the values after it keep their defaults.
    static TExportSettings Load();
    // Writes all values; a registry error stops the writing silently.
    void Save() const;

    void Read(TRegistry& registry);
    void Write(TRegistry& registry) const;
};

} // namespace qm
