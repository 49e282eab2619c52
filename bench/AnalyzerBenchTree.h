// The tree the analyzer benchmarks walk: 10,000 folders of 100 files, 1,000,000 in all, with
// ten extensions, sizes spread over every size class, dates over eleven years and mixed
// attributes. Holds the type and owner tables the files refer to.
#pragma once

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace qm::bench {

constexpr int kAnalyzerFiles = 1000000;

struct AnalyzerTree {
    AnalyzerTree() {
        TypeList = &types;
        OwnerList = &owners;
        root = TItem::Create<TFileFolderItem>(std::string_view("/bench"), nullptr);
        std::mt19937 random(1);
        const char* extensions[] = {".txt", ".jpg", ".c", ".h", ".pdf", ".zip", ".mp3", ".doc", "", ".log"};
        TFolderItem* folder = root;
        for (int i = 0; i < kAnalyzerFiles; ++i) {
            if (i % 100 == 0) {
                folder = TItem::Create<TFileFolderItem>("d" + std::to_string(i / 100), root);
                root->AddChild(folder);
            }
            const std::string name = "file" + std::to_string(random() % 50000) + extensions[random() % 10];
            TFileItem* file = NewFileItem(
                folder, name, static_cast<int64_t>(random() % (1u << 30)) >> (random() % 30), false, 0);
            file->SetModified(40000 + (random() % 4000) + (random() % 86400) / 86400.0);
            file->SetCreated(file->GetModified() - 3);
            file->SetAccessed(file->GetModified() + 1);
            file->SetAttributes(random() % 0x200);
            file->UpdateType();
            folder->AddChild(file);
            files.push_back(file);
        }
    }
    ~AnalyzerTree() {
        FreeItem(root);
        TypeList = nullptr;
        OwnerList = nullptr;
    }
    AnalyzerTree(const AnalyzerTree&) = delete;
    AnalyzerTree& operator=(const AnalyzerTree&) = delete;

    TTypeList types;
    TOwnerList owners;
    TFileFolderItem* root;
    std::vector<TItem*> files;
};

} // namespace qm::bench
