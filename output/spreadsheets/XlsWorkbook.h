// An Excel 97 (BIFF8) workbook with Unicode texts, built in memory and written as a compound
// file. It is either new or an existing workbook read from a file: then every record of the
// file is kept and the new sheets, strings, formats and cell styles are added to it.
#pragma once

#include "output/spreadsheets/Ole2Storage.h"
#include "output/spreadsheets/XlsSharedStrings.h"
#include "output/spreadsheets/XlsSheet.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace qm {

// Horizontal alignment as BIFF8 stores it.
enum class XlsAlign : uint8_t { General = 0, Left = 1, Centre = 2, Right = 3, Justify = 5 };

struct XlsStyle {
    QString NumberFormat = QStringLiteral("General");
    XlsAlign Align = XlsAlign::General;
    bool operator==(const XlsStyle&) const = default;
};

// Raised when an existing file cannot be taken as a workbook to add sheets to.
class EXlsRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class XlsWorkbook {
  public:
    static constexpr size_t MaxTextLength = 32767;

    XlsWorkbook();
    ~XlsWorkbook();

    // Reads an existing workbook to add sheets to. Throws EXlsRefused for anything but an
    // unencrypted BIFF8 workbook (older formats, password-protected files, other files).
    void Load(const QString& fileName);
    bool IsLoaded() const { return FSource != nullptr; }

    // Sheets of the workbook: the loaded ones and the added ones.
    int SheetCount() const { return static_cast<int>(FExistingNames.size() + FSheets.size()); }
    // Adds a sheet at the end; nullptr when the name is taken (names are unique without
    // regard to case) or not a valid sheet name.
    XlsSheet* AddSheet(const QString& name);

    // The style id of a cell or column style, for XlsSheet.
    uint16_t StyleId(const XlsStyle& style);
    // The shared-string index of a text (at most MaxTextLength characters).
    uint32_t StringIndex(const QString& text) { return FStrings.Add(text); }

    // Writes the whole compound file to the open descriptor. Throws EWriteError.
    void Save(int fd);

  private:
    std::string BuildStream(std::vector<std::string>& sheetStreams);

    std::vector<std::unique_ptr<XlsSheet>> FSheets;
    std::vector<XlsStyle> FStyles;
    XlsSharedStrings FStrings;
    std::vector<QString> FExistingNames;
    std::unique_ptr<Ole2Source> FSource;
    std::string FStreamName = "Workbook";
    std::string FBase; // the loaded workbook stream, or a blank workbook's globals
};

} // namespace qm
