// The tree the saved-scan benchmarks save and load: a root whose one folder, marked for
// saving, holds three levels of ten folders with the files spread evenly over the thousand
// leaves (random sizes and dates, fixed seed). Each file has its three dates and attributes,
// as a scan leaves it: records of zeros make level-9 deflate several times slower, which
// would time the compressor rather than the code around it.
#pragma once

#include "core/items/FileItem.h"
#include "core/topitems/TopItem.h"

#include <random>
#include <string>

namespace qm {

// Fills top with the thousand folders and the files; top is marked complete.
inline void FillSavedScanTree(TFolderItem* top, long files) {
    std::mt19937_64 random(42);
    const char* extensions[] = {".txt", ".jpg", ".cpp", ".h", ".pdf", ".mp3", ".o", ""};
    long made = 0;
    for (int a = 0; a < 10; ++a) {
        auto* fa = TItem::Create<TFileFolderItem>("dir" + std::to_string(a), top);
        top->AddChild(fa);
        for (int b = 0; b < 10; ++b) {
            auto* fb = TItem::Create<TFileFolderItem>("sub" + std::to_string(b), fa);
            fa->AddChild(fb);
            for (int c = 0; c < 10; ++c) {
                auto* fc = TItem::Create<TFileFolderItem>("leaf" + std::to_string(c), fb);
                fb->AddChild(fc);
                const long here = files * (a * 100 + b * 10 + c + 1) / 1000 - made;
                for (long i = 0; i < here; ++i, ++made) {
                    const uint64_t r = random();
                    const std::string name = "file" + std::to_string(made) + extensions[r % 8];
                    TFileItem* file = NewFileItem(fc, name, static_cast<int64_t>(r >> 40), false, 0);
                    const double day = 44000 + static_cast<double>(r % 2000000) / 1000.0;
                    file->SetModified(day);
                    file->SetAccessed(day + 1.5);
                    file->SetCreated(day - 3.25);
                    file->SetAttributes(kAttrArchive);
                    file->SetOwnerIndex(1);
                    fc->AddChild(file);
                }
                fc->SetComplete(true);
            }
            fb->SetComplete(true);
        }
        fa->SetComplete(true);
    }
    top->SetComplete(true);
}

inline TRootItem* BuildSavedScanTree(long files) {
    auto* root = TItem::Create<TRootItem>(std::string_view("root"));
    auto* top = TItem::Create<TFileFolderItem>(std::string_view("data"), root);
    root->AddChild(top);
    top->SetMarkedForSave(true);
    FillSavedScanTree(top, files);
    root->RecomputeTotals();
    return root;
}

} // namespace qm
