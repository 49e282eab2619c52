// Files in a temporary folder mirrored by items under a root named by the folder's path, for
// the tests that read what files hold (duplicates by content, checksums).
#pragma once

#include "ItemTreeSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qm {

class DiskTree {
  public:
    DiskTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-disk-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        dir_ = pattern;
        root_ = NewRootFolder(dir_);
    }
    ~DiskTree() {
        root_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    DiskTree(const DiskTree&) = delete;
    DiskTree& operator=(const DiskTree&) = delete;

    // Starts again from an empty folder and a new root.
    void Clear() {
        root_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        std::filesystem::create_directory(dir_, ignored);
        root_ = NewRootFolder(dir_);
    }

    // path: a name, or "folder/name" for a file one folder down.
    TItem* File(const std::string& path, const std::string& content) {
        TFolderItem* parent = root_.get();
        std::string name = path;
        if (const size_t slash = path.find('/'); slash != std::string::npos) {
            const std::string folder = path.substr(0, slash);
            name = path.substr(slash + 1);
            std::filesystem::create_directories(dir_ + "/" + folder);
            TItem* existing = root_->FindChild(std::string_view(folder));
            parent = existing ? static_cast<TFolderItem*>(existing) : AddFolderItem(root_.get(), folder);
        }
        std::ofstream(dir_ + "/" + path, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        return AddFileItem(parent, name, static_cast<int64_t>(content.size()));
    }

    // Pseudo-random bytes, the same for the same seed.
    static std::string Bytes(size_t size, uint32_t seed) {
        std::string s(size, '\0');
        for (char& c : s)
            c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
        return s;
    }

  protected:
    std::string dir_;
    OwnedItem<TFileFolderItem> root_;
};

} // namespace qm
