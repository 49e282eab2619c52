// The pairs of saved scans the compare benchmarks compare: a first scan of FILES files and a
// second in which one file in a hundred is removed, one changed (one byte larger) and one
// added beside it. Layouts: "deep" spreads the files over 1,000 folders three levels down,
// "flat" puts them all in one folder, "wide" gives each file a folder of its own inside one
// folder "big" (and the second scan also drops one folder in a hundred and adds one), so that
// folder's tree node has FILES folders below it.
#pragma once

#include "core/items/FileItem.h"
#include "core/topitems/TopItem.h"

#include <QString>

#include <random>
#include <string>
#include <string_view>

namespace qm::bench {

enum class CompareLayout { Deep, Flat, Wide };

inline const char* LayoutName(CompareLayout layout) {
    return layout == CompareLayout::Deep ? "deep" : layout == CompareLayout::Flat ? "flat" : "wide";
}

inline TFileFolderItem* AddCompleteFolder(TFolderItem* parent, const std::string& name) {
    auto* folder = TItem::Create<TFileFolderItem>(name, parent);
    parent->AddChild(folder);
    folder->SetComplete(true);
    return folder;
}

// The files first .. first + count - 1 of one folder, with the second scan's changes.
inline void AddCompareFiles(TFolderItem* folder, long first, long count, bool second) {
    const char* extensions[] = {".txt", ".jpg", ".cpp", ".h", ".pdf", ".mp3", ".o", ""};
    for (long i = first; i < first + count; ++i) {
        std::mt19937_64 random(static_cast<uint64_t>(i));
        const uint64_t r = random();
        if (second && i % 100 == 0) continue;
        const std::string name = "file" + std::to_string(i) + extensions[r % 8];
        const int64_t size = static_cast<int64_t>(r >> 40) + (second && i % 100 == 1 ? 1 : 0);
        TFileItem* file = NewFileItem(folder, name, size, false, 0);
        const double day = 44000 + static_cast<double>(r % 2000000) / 1000.0;
        file->SetModified(day);
        file->SetAccessed(day + 1.5);
        file->SetCreated(day - 3.25);
        file->SetAttributes(kAttrArchive);
        folder->AddChild(file);
        if (second && i % 100 == 2) folder->AddChild(NewFileItem(folder, "new" + std::to_string(i), 5, false, 0));
    }
}

inline void AddDeepFolders(TFolderItem* top, long files, bool second) {
    long made = 0;
    for (int a = 0; a < 10; ++a) {
        TFileFolderItem* fa = AddCompleteFolder(top, "dir" + std::to_string(a));
        for (int b = 0; b < 10; ++b) {
            TFileFolderItem* fb = AddCompleteFolder(fa, "sub" + std::to_string(b));
            for (int c = 0; c < 10; ++c) {
                TFileFolderItem* fc = AddCompleteFolder(fb, "leaf" + std::to_string(c));
                const long here = files * (a * 100 + b * 10 + c + 1) / 1000 - made;
                AddCompareFiles(fc, made, here, second);
                made += here;
            }
        }
    }
}

inline void AddWideFolders(TFolderItem* top, long files, bool second) {
    TFileFolderItem* big = AddCompleteFolder(top, "big");
    for (long i = 0; i < files; ++i) {
        if (second && i % 100 == 50) continue;
        AddCompareFiles(AddCompleteFolder(big, "f" + std::to_string(i)), i, 1, second);
        if (second && i % 100 == 51) AddCompleteFolder(big, "g" + std::to_string(i));
    }
}

// Saves one scan of the pair; false when the file could not be written.
inline bool SaveCompareScan(long files, CompareLayout layout, bool second, const QString& path) {
    auto* root = TItem::Create<TRootItem>(std::string_view("root"));
    TFileFolderItem* top = AddCompleteFolder(root, "data");
    top->SetMarkedForSave(true);
    if (layout == CompareLayout::Flat)
        AddCompareFiles(top, 0, files, second);
    else if (layout == CompareLayout::Deep)
        AddDeepFolders(top, files, second);
    else
        AddWideFolders(top, files, second);
    root->RecomputeTotals();
    const bool saved = root->SaveToFile(path);
    FreeItem(root);
    return saved;
}

// Both scans of the pair, named after the layout in the folder; false on a failure.
inline bool SaveComparePair(long files, CompareLayout layout, const QString& first, const QString& second) {
    return SaveCompareScan(files, layout, false, first) && SaveCompareScan(files, layout, true, second);
}

} // namespace qm::bench
