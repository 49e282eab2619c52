// The tree the list benchmarks sort and show: 1,000 folders of 1,000 files with names of
// mixed case, random sizes and dates; `accented` gives one name in ten an "é".
#pragma once

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace qm::bench {

class BenchRoot : public TFolderItem {
  public:
    BenchRoot() : TFolderItem(nullptr) {}
};

struct MillionFiles {
    explicit MillionFiles(bool accented = false) {
        root = TItem::Create<BenchRoot>(std::string_view("/bench/"));
        std::mt19937 random(1);
        for (int f = 0; f < 1000; ++f) {
            auto* folder =
                TItem::Create<TFileFolderItem>(std::string_view("Folder" + std::to_string(f)), root);
            root->AddChild(folder);
            for (int i = 0; i < 1000; ++i) {
                std::string name =
                    (random() % 2 ? "Report_" : "data-") + std::to_string(random() % 100000) + ".txt";
                if (accented && random() % 10 == 0) name.insert(1, "\xC3\xA9"); // é
                TFileItem* file =
                    NewFileItem(folder, name, static_cast<int64_t>(random() % 10000000), false, 0);
                file->SetModified(40000 + random() % 5000);
                folder->AddChild(file);
                rows.push_back(file);
            }
        }
    }
    ~MillionFiles() { FreeItem(root); }
    MillionFiles(const MillionFiles&) = delete;
    MillionFiles& operator=(const MillionFiles&) = delete;

    BenchRoot* root;
    std::vector<TItem*> rows;
};

} // namespace qm::bench
