// The lister's stored layout under its key: the mode's column set, the toolbar options and
// the window size. Window-free; the window applies what was read and hands back what to keep.
#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

namespace qm {

class TRegistry;

struct TListerLayout {
    static constexpr int32_t MinSize = 200;

    std::vector<int32_t> Columns; // empty keeps the set's defaults
    bool Toolbar = true;
    bool ShowButtonLabel = true;
    int32_t Width = 0;
    int32_t Height = 0;

    // Reads the mode's values from the lister's key (nothing when the key is missing); each
    // missing or mistyped value keeps what it held, and the size is cut to the screen.
    void Load(int32_t mode, bool viewer, const QRect& screen);
    // Writes the values (the column set only in the modes that own theirs); errors are ignored.
    void Save(int32_t mode, bool viewer) const;

    void Read(TRegistry& registry, int32_t mode, const QRect& screen);
    void Write(TRegistry& registry, int32_t mode) const;
};

} // namespace qm
