/*
 * Builds the workbook stream that Save writes. The globals of a blank workbook or of a loaded file
 * get new FORMAT, XF, BOUNDSHEET and shared-string records spliced in at places found by scanning
 * those globals. After them come the file's other substreams and then the new sheets' substreams.
 * Load checks the file and keeps its stream in FBase, while AddSheet, StyleId and StringIndex
 * collect sheets, styles and texts. BuildStream copies each globals record, patches the counts and
 * stream positions the insertions shift, and encodes every sheet. Since encoding releases a
 * sheet's cells, the stream can be built only once.
 */
#include "output/spreadsheets/XlsWorkbook.h"
#include "output/spreadsheets/XlsRecordIds.h"

#include "output/export/WriteError.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <optional>

namespace qm {

namespace {

constexpr uint16_t FirstCustomFormat = 164;
constexpr uint8_t VerticalBottom = 0x20;

// Writes a BOF record with the given substream type. Load accepts a file only when its first BOF
// carries the same 0x0600 and 0x0005 that BlankGlobals writes here.
void PutBof(BiffBuffer& out, uint16_t type) {
    out.Begin(RecBof);
    out.U16(0x0600);
    out.U16(type);
    out.U16(0x0DBB);
    out.U16(0x07CC);
    out.U32(0);
    out.U32(0x06);
    out.End();
}

// One XF record. The font is always the first font, there are no borders and no fill, and only the
// number format, flag word, alignment byte and used-attribute byte vary between callers.
void PutXf(BiffBuffer& out, uint16_t format, uint16_t flags, uint8_t align, uint8_t usedAttributes) {
    out.Begin(RecXf);
    out.U16(0); // font
    out.U16(format);
    out.U16(flags);
    out.U8(align);
    out.U8(0); // rotation
    out.U8(0); // indent, shrink, reading order
    out.U8(usedAttributes);
    out.U32(0);      // borders
    out.U32(0);      // border colours, no fill
    out.U16(0x20C0); // automatic pattern colours
    out.End();
}

// The globals of a workbook without sheets: what every reader expects to find.
std::string BlankGlobals() {
    // Sixteen XF records follow: one here, fourteen in the loop and one after. BuildStream counts
    // them, so a new workbook's first cell style becomes XF 16.
    BiffBuffer out;
    PutBof(out, 0x0005);
    out.Begin(RecCodePage);
    out.U16(1200); // texts are UTF-16
    out.End();
    out.Begin(RecWindow1);
    for (uint16_t value : {0, 0, 0x3000, 0x1E00, 0x0038, 0, 0, 1, 0x0258})
        out.U16(value);
    out.End();
    out.Begin(RecDateMode);
    out.U16(0); // dates count from 1900
    out.End();
    for (int i = 0; i < 4; ++i) { // font 4 does not exist in BIFF8: four fonts, one face
        out.Begin(RecFont);
        for (uint16_t value : {200, 0, 0x7FFF, 400, 0})
            out.U16(value);
        out.U8(0);
        out.U8(0);
        out.U8(0);
        out.U8(0);
        out.UnicodeString(QStringLiteral("Arial"), true);
        out.End();
    }
    PutXf(out, 0, 0xFFF5, VerticalBottom, 0x00);
    for (int i = 1; i < 15; ++i)
        PutXf(out, 0, 0xFFF5, VerticalBottom, 0xF4);
    PutXf(out, 0, 0x0001, VerticalBottom, 0x00);
    // Ties XF 0 to the built-in style; the workbook's default cells take XF 0's look.
    out.Begin(RecStyle);
    out.U16(0x8000); // built-in style on XF 0
    out.U8(0);       // "Normal"
    out.U8(0xFF);
    out.End();
    out.Begin(RecEof);
    out.End();
    return std::move(out.Bytes);
}

// Returns the built-in format index of a format text, or -1 when the text must get a FORMAT record
// of its own. The match is exact, so "0.0" is not built in.
int BuiltInFormat(const QString& format) {
    static const QHash<QString, int> builtIns = {
        {QStringLiteral("General"), 0}, {QStringLiteral("0"), 1},         {QStringLiteral("0.00"), 2},
        {QStringLiteral("#,##0"), 3},   {QStringLiteral("#,##0.00"), 4},  {QStringLiteral("0%"), 9},
        {QStringLiteral("0.00%"), 10},  {QStringLiteral("0.00E+00"), 11}, {QStringLiteral("@"), 49},
    };
    return builtIns.value(format, -1);
}

bool IsValidSheetName(const QString& name) {
    if (name.isEmpty() || name.size() > 31) return false;
    for (QChar c : name)
        if (QStringLiteral("[]:*?/\\").contains(c)) return false;
    return true;
}

// The name of a BOUNDSHEET record: 8-bit length, option byte, characters.
QString BoundSheetName(const std::string& stream, const BiffRecord& record) {
    // At least the 4-byte position, two option bytes, the length byte and the flag byte must be
    // present before any byte is read.
    if (record.Length < 8) throw EXlsRefused("The workbook is damaged.");
    const size_t data = record.DataOffset();
    const uint8_t length = static_cast<uint8_t>(stream[data + 6]);
    const bool wide = (static_cast<uint8_t>(stream[data + 7]) & 1) != 0;
    // The characters must fit in the record. For example, 5 wide characters need 8 + 10 = 18
    // bytes, so a record 16 bytes long is refused.
    if (8 + static_cast<size_t>(length) * (wide ? 2 : 1) > record.Length)
        throw EXlsRefused("The workbook is damaged.");
    QString name;
    for (size_t i = 0; i < length; ++i)
        name.append(
            QChar(wide ? ReadU16(stream, data + 8 + 2 * i) : static_cast<uint8_t>(stream[data + 8 + i])));
    return name;
}

// The first EOF record ends the globals substream; without one the stream is refused.
size_t GlobalsEofIndex(const std::vector<BiffRecord>& records) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].Id == RecEof) return i;
    throw EXlsRefused("The workbook is damaged.");
}

// Positions in the globals where the additions go.
struct Insertions {
    size_t Formats, Xfs, Sheets, Strings;
    bool HasSst;
};

// Only the records before the globals' EOF are scanned, and each insertion index names the record
// the additions are written in front of. When a record kind is absent, the index falls back as far
// as eof, which places the additions just before EOF.
Insertions FindInsertions(const std::vector<BiffRecord>& globals) {
    const size_t eof = globals.size() - 1;
    std::optional<size_t> lastFormat, firstXf, lastXf, lastSheet, sst, firstAfterSheets;
    for (size_t i = 0; i < eof; ++i) {
        switch (globals[i].Id) {
        case RecFormat:
            lastFormat = i;
            break;
        case RecXf:
            if (!firstXf) firstXf = i;
            lastXf = i;
            break;
        case RecBoundSheet:
            lastSheet = i;
            break;
        case RecSst:
            if (!sst) sst = i;
            [[fallthrough]];
        case RecCountry:
        case RecSupBook:
        case RecExternSheet:
        case RecName:
        case RecExtSst:
            if (!firstAfterSheets) firstAfterSheets = i;
            break;
        default:
            break;
        }
    }
    Insertions at{};
    at.Xfs = lastXf ? *lastXf + 1 : eof;
    // Formats go after the last FORMAT, else in front of the first XF, else before EOF.
    at.Formats = lastFormat ? *lastFormat + 1 : firstXf ? *firstXf : eof;
    // Without existing BOUNDSHEETs, sheets go after our XFs, or later, in front of the first
    // COUNTRY, SUPBOOK, EXTERNSHEET, NAME, SST or EXTSST record.
    at.Sheets = lastSheet ? *lastSheet + 1 : std::max(at.Xfs, firstAfterSheets.value_or(eof));
    at.HasSst = sst.has_value();
    at.Strings = eof;
    if (sst) {
        size_t end = *sst + 1;
        // New strings go after the SST's CONTINUE records, in front of whatever follows them.
        while (end < eof && globals[end].Id == RecContinue)
            ++end;
        at.Strings = end;
    }
    return at;
}

} // namespace

// Style id 0 is the default XlsStyle, so a cell or column given no other style uses General format
// and general alignment.
XlsWorkbook::XlsWorkbook() : FBase(BlankGlobals()) {
    FStyles.push_back(XlsStyle());
}

XlsWorkbook::~XlsWorkbook() = default;

void XlsWorkbook::Load(const QString& fileName) {
    std::unique_ptr<Ole2Source> source;
    try {
        source = std::make_unique<Ole2Source>(fileName);
    } catch (const std::exception&) {
        throw EXlsRefused("The file is not an Excel 97 workbook.");
    }
    // An empty name means no stream of that name exists.
    const std::string name = source->FindStream("Workbook");
    if (name.empty()) {
        if (!source->FindStream("Book").empty())
            throw EXlsRefused(
                "The workbook is in an older Excel format; sheets can only be added to Excel 97 workbooks.");
        throw EXlsRefused("The file is not an Excel 97 workbook.");
    }
    std::string stream;
    try {
        stream = source->ReadStream(name);
    } catch (const std::exception& e) {
        throw EXlsRefused(e.what());
    }

    // Offsets 4 and 6 are the first two 16-bit fields of the first BOF's data, after its 4-byte
    // header.
    const std::vector<BiffRecord> records = WalkRecords(stream, 0, stream.size());
    if (records.empty() || records[0].Id != RecBof || records[0].Length < 8)
        throw EXlsRefused("The file is not an Excel 97 workbook.");
    if (ReadU16(stream, 4) != 0x0600 || ReadU16(stream, 6) != 0x0005)
        throw EXlsRefused(
            "The workbook is in an older Excel format; sheets can only be added to Excel 97 workbooks.");
    const size_t eof = GlobalsEofIndex(records);
    std::vector<QString> names;
    bool hasXf = false;
    for (size_t i = 0; i < eof; ++i) {
        if (records[i].Id == RecFilePass)
            throw EXlsRefused("The workbook is password-protected; sheets cannot be added to it.");
        if (records[i].Id == RecBoundSheet) names.push_back(BoundSheetName(stream, records[i]));
        hasXf = hasXf || records[i].Id == RecXf;
        // BuildStream later reads the SST's second 32-bit field, so a shorter SST is refused here.
        if (records[i].Id == RecSst && records[i].Length < 8) throw EXlsRefused("The workbook is damaged.");
    }
    if (!hasXf) throw EXlsRefused("The workbook is damaged.");

    // Members change only after every check has passed, so a refused file leaves the workbook as
    // it was.
    FSource = std::move(source);
    FStreamName = name;
    FBase = std::move(stream);
    FExistingNames = std::move(names);
}

XlsSheet* XlsWorkbook::AddSheet(const QString& name) {
    if (!IsValidSheetName(name)) return nullptr;
    // A name clashes without regard to case with both the loaded sheets' names and the sheets
    // added so far.
    auto taken = [&](const QString& other) { return other.compare(name, Qt::CaseInsensitive) == 0; };
    if (std::any_of(FExistingNames.begin(), FExistingNames.end(), taken) ||
        std::any_of(FSheets.begin(), FSheets.end(), [&](const auto& sheet) { return taken(sheet->Name()); }))
        return nullptr;
    FSheets.push_back(std::make_unique<XlsSheet>(name));
    return FSheets.back().get();
}

// A linear search over the styles seen so far. Ids are positions in FStyles and never change, and
// equal styles share one id.
uint16_t XlsWorkbook::StyleId(const XlsStyle& style) {
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (FStyles[i] == style) return static_cast<uint16_t>(i);
    FStyles.push_back(style);
    return static_cast<uint16_t>(FStyles.size() - 1);
}

std::string XlsWorkbook::BuildStream(std::vector<std::string>& sheetStreams) {
    const std::string& base = FBase;
    const std::vector<BiffRecord> all = WalkRecords(base, 0, base.size());
    const size_t eof = GlobalsEofIndex(all);
    const std::vector<BiffRecord> globals(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(eof) + 1);
    const size_t globalsEnd = globals.back().End();
    const Insertions at = FindInsertions(globals);

    // Our cell styles follow the existing XFs; our formats take indexes no existing one uses.
    uint16_t xfBase = 0;
    int nextFormat = FirstCustomFormat;
    uint32_t sstBase = 0;
    for (const BiffRecord& record : globals) {
        // Our XFs follow the existing ones, so style id n becomes XF xfBase + n.
        if (record.Id == RecXf) ++xfBase;
        if (record.Id == RecFormat && record.Length >= 2)
            nextFormat = std::max<int>(nextFormat, ReadU16(base, record.DataOffset()) + 1);
        // The SST's unique-string count. Our shared-string index i becomes sstBase + i in the
        // cells.
        if (record.Id == RecSst) sstBase = ReadU32(base, record.DataOffset() + 4);
    }
    if (xfBase + FStyles.size() > 4000)
        throw EWriteError(QStringLiteral("The workbook holds too many cell styles."));
    QHash<QString, int> formatIndex;
    std::vector<std::pair<int, QString>> newFormats;
    for (const XlsStyle& style : FStyles) {
        // Built-in formats need no record, and a format text used by several styles gets one
        // index.
        if (BuiltInFormat(style.NumberFormat) >= 0 || formatIndex.contains(style.NumberFormat)) continue;
        formatIndex.insert(style.NumberFormat, nextFormat);
        newFormats.emplace_back(nextFormat++, style.NumberFormat);
    }

    uint32_t references = 0;
    sheetStreams.clear();
    for (size_t i = 0; i < FSheets.size(); ++i) {
        // The first added sheet is selected only in a new workbook. Encoding also counts each
        // sheet's text cells, which the SST totals need below.
        sheetStreams.push_back(FSheets[i]->Encode(xfBase, sstBase, FExistingNames.empty() && i == 0));
        references += FSheets[i]->StringReferences();
    }

    BiffBuffer out;
    out.Bytes.reserve(globalsEnd + 64 * 1024);
    std::vector<size_t> oldSheetOffsets, newSheetOffsets;
    int64_t sstDelta = 0;
    // Additions are written before the record at their index, so they land in front of it, or in
    // front of EOF when the index is eof.
    for (size_t i = 0; i < globals.size(); ++i) {
        if (i == at.Formats)
            for (const auto& [index, text] : newFormats) {
                out.Begin(RecFormat);
                out.U16(static_cast<uint16_t>(index));
                out.UnicodeString(text, false);
                out.End();
            }
        if (i == at.Xfs)
            for (const XlsStyle& style : FStyles) {
                const int builtIn = BuiltInFormat(style.NumberFormat);
                const auto format =
                    static_cast<uint16_t>(builtIn >= 0 ? builtIn : formatIndex.value(style.NumberFormat));
                PutXf(out, format, 0x0001, static_cast<uint8_t>(style.Align) | VerticalBottom, 0xFC);
            }
        if (i == at.Sheets)
            for (const auto& sheet : FSheets) {
                newSheetOffsets.push_back(out.Size() + 4);
                out.Begin(RecBoundSheet);
                out.U32(0); // set below, once the sheet's place is known
                out.U8(0);  // visible
                out.U8(0);  // worksheet
                out.UnicodeString(sheet->Name(), true);
                out.End();
            }
        if (i == at.Strings) {
            if (at.HasSst)
                FStrings.EncodeContinuation(out);
            else if (FStrings.Count() > 0)
                FStrings.EncodeTable(out, 0, references);
        }

        const BiffRecord& record = globals[i];
        const size_t pos = out.Size();
        // Each record is copied with its 4-byte header and then patched in place at data.
        out.Append(base.data() + record.Offset, 4 + record.Length);
        const size_t data = pos + 4;
        switch (record.Id) {
        case RecBoundSheet:
            if (record.Length >= 4) oldSheetOffsets.push_back(data);
            break;
        case RecSst:
            // How far the SST moved. The EXTSST positions after it shift by the same amount, since
            // the new strings come after the SST's CONTINUE records.
            sstDelta = static_cast<int64_t>(pos) - static_cast<int64_t>(record.Offset);
            // The first field, the total of text references, grows by the new sheets' text cells.
            // The second becomes the new unique count.
            PatchU32(out.Bytes, data, ReadU32(out.Bytes, data) + references);
            PatchU32(out.Bytes, data + 4, static_cast<uint32_t>(sstBase + FStrings.Count()));
            break;
        case RecExtSst:
            // After a 16-bit field come 8-byte entries, and the first 32-bit value of each is
            // moved by sstDelta.
            for (size_t entry = data + 2; entry + 8 <= data + record.Length; entry += 8)
                PatchU32(out.Bytes, entry, static_cast<uint32_t>(ReadU32(out.Bytes, entry) + sstDelta));
            break;
        case RecSupBook:
            // The workbook's own reference lists its sheet count.
            if (record.Length == 4 && ReadU16(out.Bytes, data + 2) == 0x0401)
                PatchU16(out.Bytes, data, static_cast<uint16_t>(ReadU16(out.Bytes, data) + FSheets.size()));
            break;
        default:
            break;
        }
    }

    const size_t globalsSize = out.Size();
    // How much the globals grew. For example, globals that went from 2000 to 2600 bytes give a
    // delta of 600, so an existing sheet at 2000 now starts at 2600.
    const int64_t delta = static_cast<int64_t>(globalsSize) - static_cast<int64_t>(globalsEnd);
    size_t total = globalsSize + (base.size() - globalsEnd);
    for (const std::string& sheet : sheetStreams)
        total += sheet.size();
    // Positions are stored as 32-bit values, so the whole stream must fit in 4 GiB.
    if (total > std::numeric_limits<uint32_t>::max())
        throw EWriteError(QStringLiteral("The workbook is too large."));

    for (size_t offset : oldSheetOffsets)
        PatchU32(out.Bytes, offset, static_cast<uint32_t>(ReadU32(out.Bytes, offset) + delta));
    // The substreams after the globals move by the same amount; INDEX records hold positions.
    out.Append(base.data() + globalsEnd, base.size() - globalsEnd);
    // Only records after the globals are walked. A zero at data + 12 is left as it is, while every
    // 4-byte entry from data + 16 is moved by delta.
    for (const BiffRecord& record : WalkRecords(out.Bytes, globalsSize, out.Size())) {
        if (record.Id != RecIndex || record.Length < 16) continue;
        const size_t data = record.DataOffset();
        if (ReadU32(out.Bytes, data + 12) != 0)
            PatchU32(out.Bytes, data + 12, static_cast<uint32_t>(ReadU32(out.Bytes, data + 12) + delta));
        for (size_t entry = data + 16; entry + 4 <= data + record.Length; entry += 4)
            PatchU32(out.Bytes, entry, static_cast<uint32_t>(ReadU32(out.Bytes, entry) + delta));
    }
    // New sheets follow the existing substreams in Save's order. For example, with 5000 bytes so
    // far and sheets of 300 and 400 bytes, their BOUNDSHEETs get 5000 and 5300.
    size_t sheetPos = out.Size();
    for (size_t i = 0; i < sheetStreams.size(); ++i) {
        PatchU32(out.Bytes, newSheetOffsets[i], static_cast<uint32_t>(sheetPos));
        sheetPos += sheetStreams[i].size();
    }
    return std::move(out.Bytes);
}

void XlsWorkbook::Save(int fd) {
    std::vector<std::string> sheetStreams;
    // The head holds the globals and the file's other substreams; the sheets follow it as separate
    // pieces.
    const std::string head = BuildStream(sheetStreams);
    std::vector<std::string_view> pieces{head};
    for (const std::string& sheet : sheetStreams)
        pieces.emplace_back(sheet);
    // For a new workbook FSource is null.
    WriteCompoundFile(fd, FStreamName, pieces, FSource.get());
}

} // namespace qm
