// Shared set-up for engine tests: the item tables, pinned number and date conventions, the
// column catalogue, and small trees built in memory.
#pragma once

#include "core/formatting/ConvertHelp.h"
#include "core/topitems/DriveItem.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/IconManager.h"
#include "core/topitems/LoadedItems.h"
#include "core/items/OwnerList.h"
#include "core/topitems/TopItem.h"
#include "core/items/TypeList.h"
#include "engine/columns/Column.h"
#include "platform/LocaleFormats.h"
#include "core/ItemTestSupport.h"
#include "core/OwnedItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace qm {

// A plain folder tree root with a fixed cluster size.
class TestRoot : public TFolderItem {
  public:
    explicit TestRoot(int32_t cluster = 4096) : TFolderItem(nullptr), FCluster(cluster) {}
    int32_t GetClusterSize() const override { return FCluster; }

  private:
    int32_t FCluster;
};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        LocaleFormats formats;
        formats.thousandSeparator = QLatin1Char(',');
        formats.decimalSeparator = QLatin1Char('.');
        formats.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        formats.longTimeFormat = QStringLiteral("HH:mm:ss");
        SetLocaleFormats(formats);
        CreateColumnList({});
    }

  public:
    ~EngineTest() override {
        FreeColumnList();
    }

    static TFileItem* AddFile(TFolderItem* folder, std::string_view name, int64_t size) {
        TFileItem* file = NewFileItem(folder, name, size, false, 0);
        folder->AddChild(file);
        return file;
    }
    template <class T = TFileFolderItem> static T* AddFolder(TFolderItem* folder, std::string_view name) {
        auto* child = TItem::Create<T>(name, folder);
        folder->AddChild(child);
        return child;
    }
    // A drive that never asks the file system for its figures.
    static TLoadedDriveItem* AddDrive(TFolderItem* parent, char16_t letter, bool listed, int64_t total = 0,
                                      int64_t free = 0, int32_t cluster = 4096) {
        auto* drive = AddFolder<TLoadedDriveItem>(parent, std::string(1, char(letter)) + ":");
        drive->SetLetter(letter);
        drive->SetListed(listed);
        drive->SetSpace(free, total);
        drive->SetClusterSize(cluster);
        return drive;
    }

  private:
    ItemTables FTables;
};

} // namespace qm
