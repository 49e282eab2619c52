// The column catalogue: the one process-wide table of every column any list can show, and the
// only place that turns a row (a tree item or an analyzer row) into a column value. Lists,
// exports, prints, search filters and the analyzer read values through it by column id.
// TColumnList owns its definitions; ColumnList is created and freed by the start-up routine.
#pragma once

#include "core/formatting/DateTime.h"
#include "engine/columns/ColumnContext.h"
#include "engine/columns/ColumnObject.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace qm {

class TItem;

enum TColumnKind : int32_t { kKindText = 0, kKindSize = 1, kKindPercent = 2, kKindDate = 3, kKindCount = 4 };
enum TColumnAlignment : uint8_t { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

// Item columns.
enum : int32_t {
    kColName = 0,
    kColSize = 1,
    kColType = 2,
    kColModified = 3,
    kColCreated = 4,
    kColAccessed = 5,
    kColAttributes = 6,
    kColInFolder = 7,
    kColPath = 8,
    kColFiles = 9,
    kColFolders = 10,
    kColSpaceUsed = 11,
    kColSpaceUsedOnDisk = 12,
    kColTotalSpace = 13,
    kColFreeSpace = 14,
    kColExplorationDate = 15,
    kColExtension = 16,
    kColPercentUsed = 17,
    kColPercentFree = 18,
    kColModifiedReal = 19,
    kColCreatedReal = 20,
    kColAccessedReal = 21,
    kColOwnerName = 22,
    kColOwnerDomain = 23,
    kColOwner = 24,
    kColAllocatedSize = 25,
    kColPercentOfParent = 26,
    kColSlack = 27,
    kColSlackPercent = 28,
    kColClusterSize = 29,
    kColCompressionGain = 30,
    kColCompressionPercent = 31,
    kColDupGroup = 32,
    kColCRC32 = 33,
    kColMD5 = 34,
    kColLevel = 35,
    kLastItemColumn = 35,
};

// Analyzer report columns (C, LW and LA: the creation, last-write and last-access kinds).
enum : int32_t {
    kColSizeRange = 50,
    kColDateRange = 51,
    kColTimeOfDay = 52,
    kColAnalyzerAttributes = 53,
    kColAnalyzerExtension = 54,
    kColAnalyzerType = 55,
    kColFolder = 56,
    kColFileCount = 57,
    kColFileCountPercent = 58,
    kColAnalyzerSpace = 59,
    kColAnalyzerSpacePercent = 60,
    kColCFileCount = 61,
    kColCFileCountPercent = 62,
    kColCSpace = 63,
    kColCSpacePercent = 64,
    kColLWFileCount = 65,
    kColLWFileCountPercent = 66,
    kColLWSpace = 67,
    kColLWSpacePercent = 68,
    kColLAFileCount = 69,
    kColLAFileCountPercent = 70,
    kColLASpace = 71,
    kColLASpacePercent = 72,
    kColAnalyzerOwner = 73,
};

// 1 January 1980 00:00, the creation date file systems give when they keep none.
inline constexpr TDateTime kNoCreationDate = 29221.0;

struct TColumnItem {
    int32_t Id = -1;
    QString LongName;
    QString Caption;
    uint8_t Alignment = kAlignLeft;
    int32_t Width = 0;
    int32_t Kind = kKindText;
};

struct TColumnSize {
    int32_t Id = -1;
    int32_t Width = -1;
};

class TColumnList {
  public:
    // Two-phase: the constructor leaves the list empty, Init defines the columns (so a
    // derived list's DefineColumns runs).
    TColumnList();
    virtual ~TColumnList();
    TColumnList(const TColumnList&) = delete;
    TColumnList& operator=(const TColumnList&) = delete;
    void Init() { DefineColumns(); }

    // Defines the 60 columns in table order, translating their texts now.
    virtual void DefineColumns();
    // Empty text, -1, -1.0 or 0 for an unknown id or object. The context is the list's: the
    // folder relative to which column 35 counts levels and the groups column 32 shows.
    virtual QString GetText(int id, TColumnObject object, const TColumnContext& context = {});
    virtual int64_t GetNumber(int id, TColumnObject object, const TColumnContext& context = {});
    virtual TDateTime GetDate(int id, TColumnObject object);
    virtual double GetPercent(int id, TColumnObject object);
    virtual bool HasNumber(int id, TColumnObject object);
    virtual bool HasDate(int id, TColumnObject object);
    virtual bool HasPercent(int id, TColumnObject object);

    // Replaces the texts of an existing id (width, kind and alignment stay), else appends.
    void DefineColumn(int32_t id, const QString& longName, const QString& caption, uint8_t alignment,
                      int32_t kind, int32_t width);
    // The definition, or null.
    const TColumnItem* FindColumn(int32_t id) const;
    // Retranslates every caption and long name in place (after a language change).
    void Reset() { DefineColumns(); }
    int Count() const { return static_cast<int>(FColumns.size()); }
    const TColumnItem& Column(int index) const { return *FColumns[static_cast<size_t>(index)]; }

    // Display units (0 bytes, 1 KB, 2 MB, 3 GB) of file and folder sizes, drive figures and
    // analyzer rows.
    int ListUnit = 1;
    int DriveUnit = 3;
    int AnalyzerUnit = 1;

  private:
    void DefineItemColumns();
    void DefineAnalyzerColumns();

    std::vector<std::unique_ptr<TColumnItem>> FColumns;
};

// The catalogue of the program; null before start-up and after shutdown (and in an
// installation run, which shows no lists).
extern TColumnList* ColumnList;

// Creates ColumnList unless the first parameter is "/INSTALL". A later start-up step may
// replace it with a derived list through ReplaceColumnList.
void CreateColumnList(const QStringList& parameters);
void ReplaceColumnList(std::unique_ptr<TColumnList> list);
void FreeColumnList();

} // namespace qm
