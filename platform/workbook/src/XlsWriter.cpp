// XLS as real BIFF8: a "Workbook" stream of records (globals, then one substream per sheet) in a
// compound file of 512-byte sectors. The stream is padded to the mini-stream cutoff, so every
// stream lives in regular sectors and no mini stream is needed; a FAT too big for the header's
// 109 slots goes on in DIFAT sectors. Texts are in the shared string table, which goes on in
// CONTINUE records past the record limit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "workbook/Workbook.h"

namespace {

constexpr std::uint16_t kBOF = 0x0809;
constexpr std::uint16_t kEOF = 0x000A;
constexpr std::uint16_t kCODEPAGE = 0x0042;
constexpr std::uint16_t kWINDOW1 = 0x003D;
constexpr std::uint16_t kFONT = 0x0031;
constexpr std::uint16_t kFORMAT = 0x041E;
constexpr std::uint16_t kXF = 0x00E0;
constexpr std::uint16_t kSTYLE = 0x0293;
constexpr std::uint16_t kBOUNDSHEET = 0x0085;
constexpr std::uint16_t kSST = 0x00FC;
constexpr std::uint16_t kCONTINUE = 0x003C;
constexpr std::uint16_t kCOLINFO = 0x007D;
constexpr std::uint16_t kDIMENSIONS = 0x0200;
constexpr std::uint16_t kNUMBER = 0x0203;
constexpr std::uint16_t kLABELSST = 0x00FD;
constexpr std::uint16_t kBLANK = 0x0201;
constexpr std::uint16_t kWINDOW2 = 0x023E;

// The data size at which the SST writer cuts a record and goes on in a CONTINUE.
constexpr size_t kMaxRecordData = 8224;
// The Workbook stream is padded up to this size, and the compound file header states the same
// cutoff.
constexpr size_t kMiniStreamCutoff = 4096;
// The 15 style XFs and the default cell XF come first; the date formats' cell XFs follow.
constexpr std::uint16_t kDefaultCellXF = 15;
constexpr std::uint16_t kFirstDateXF = 16;
// Date format i of the workbook becomes FORMAT 164 + i and cell XF 16 + i.
constexpr std::uint16_t kFirstUserFormat = 164;

// A growing byte buffer; every multi-byte value is appended little-endian, low byte first.
class TBytes {
public:
    void u8(std::uint8_t v) { data_.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v & 0xFF));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    // The IEEE bits are copied out with memcpy and written low word first, giving the double's
    // eight little-endian bytes.
    void f64(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void bytes(const std::string& b) { data_ += b; }
    void zeros(size_t n) { data_.append(n, '\0'); }
    [[nodiscard]] const std::string& Data() const { return data_; }
    [[nodiscard]] std::string& Data() { return data_; }
    [[nodiscard]] size_t Size() const { return data_.size(); }
    // Overwrites four bytes appended earlier, for a value known only later; the caller must have
    // reserved them.
    void patch32(size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            data_[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }

private:
    std::string data_;
};

// A text as BIFF8 keeps it: UTF-16 code units, stored one byte each when all fit in Latin-1. Plain
// ASCII, the common case, is taken from the text itself.
struct TBiffText {
    // Points at the caller's string, so a TBiffText must not outlive the text it was built from.
    const std::string* ascii = nullptr;
    std::u16string units;
    bool wide = false;

    explicit TBiffText(const std::string& utf8)
    {
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            ascii = &utf8;
            return;
        }
        // Characters past U+FFFF become surrogate pairs: U+10000 gives v = 0, so the units 0xD800
        // and 0xDC00.
        for (char32_t c : ToUtf32(utf8)) {
            if (c >= 0x10000) {
                const char32_t v = c - 0x10000;
                units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            } else {
                units.push_back(static_cast<char16_t>(c));
            }
        }
        // A single unit above 0xFF makes the whole text two bytes per unit; otherwise each unit is
        // written as one Latin-1 byte, so "é" counts as 1 unit, not its 2 UTF-8 bytes.
        for (char16_t u : units) {
            wide = wide || u > 0xFF;
        }
    }
    // The length BIFF stores is this unit count, not the UTF-8 byte count.
    [[nodiscard]] size_t Count() const { return ascii != nullptr ? ascii->size() : units.size(); }
    // Writes units from to from + count - 1 at the text's width, so the SST can split a text at
    // any unit.
    void put(TBytes& out, size_t from, size_t count) const
    {
        if (ascii != nullptr) {
            out.Data().append(*ascii, from, count);
            return;
        }
        for (size_t i = from; i < from + count; ++i) {
            if (wide) {
                out.u16(static_cast<std::uint16_t>(units[i]));
            } else {
                out.u8(static_cast<std::uint8_t>(units[i]));
            }
        }
    }
};

// Each record is its type, a 16-bit data length and the data.
void record(TBytes& out, std::uint16_t type, const TBytes& data)
{
    out.u16(type);
    out.u16(static_cast<std::uint16_t>(data.Size()));
    out.bytes(data.Data());
}

// A text with a one-byte length (sheet and font names).
void shortText(TBytes& out, const std::string& text)
{
    const TBiffText t(text);
    // The count must fit one byte; sheet names are held to 31 characters by SetName.
    out.u8(static_cast<std::uint8_t>(t.Count()));
    out.u8(t.wide ? 1 : 0);
    t.put(out, 0, t.Count());
}

void bof(TBytes& out, std::uint16_t kind)
{
    TBytes d;
    d.u16(0x0600);  // BIFF8
    d.u16(kind);
    d.u16(0x0DBB);  // build
    d.u16(0x07CC);  // year
    d.u32(0x00000041);
    d.u32(0x00000006);
    record(out, kBOF, d);
}

void font(TBytes& out, bool bold)
{
    TBytes d;
    d.u16(200);  // 10 points, in twips
    d.u16(0);
    d.u16(0x7FFF);  // the window text colour
    d.u16(bold ? 700 : 400);
    d.u16(0);
    d.u8(0);
    d.u8(0);
    d.u8(0);
    d.u8(0);
    shortText(d, "Arial");
    record(out, kFONT, d);
}

void xf(TBytes& out, std::uint16_t font, std::uint16_t format, bool style, std::uint8_t used)
{
    TBytes d;
    d.u16(font);
    d.u16(format);
    d.u16(style ? 0xFFF5 : 0x0001);  // a style XF has no parent; a cell XF is locked, parent 0
    d.u8(0x20);                      // aligned at the bottom
    d.u8(0);
    d.u8(0);
    d.u8(used);
    d.u32(0);
    d.u32(0);
    d.u16(0x20C0);  // the default pattern colours
    record(out, kXF, d);
}

// The shared strings: each distinct text once, in the order the cells first use them.
class TSharedStrings {
public:
    // total_ counts every use, but a text is added only when first seen; texts_ points at the
    // map's own keys, which stay in place when the unordered_map rehashes, so the first-use order
    // survives.
    std::uint32_t Index(const std::string& text)
    {
        ++total_;
        auto [it, added] = index_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
        if (added) {
            texts_.push_back(&it->first);
        }
        return it->second;
    }

    // SST, then CONTINUE records: a record is cut at the limit, never inside a string's header,
    // and a string cut there goes on after a repeated option byte.
    void Write(TBytes& out) const
    {
        // The SST data opens with the total number of uses and then the number of distinct
        // strings.
        TBytes current;
        current.u32(total_);
        current.u32(static_cast<std::uint32_t>(texts_.size()));
        std::uint16_t type = kSST;
        // Emits the record built so far; every record after the first becomes a CONTINUE.
        auto flush = [&] {
            record(out, type, current);
            current = TBytes();
            type = kCONTINUE;
        };
        for (const std::string* text : texts_) {
            const TBiffText t(*text);
            const size_t unit = t.wide ? 2 : 1;
            // The 3-byte header and at least one unit must fit together: with 8222 bytes used,
            // 8222 + 3 + 1 exceeds 8224, so the record is flushed before the header.
            if (current.Size() + 3 + unit > kMaxRecordData) {
                flush();
            }
            current.u16(static_cast<std::uint16_t>(t.Count()));
            current.u8(t.wide ? 1 : 0);
            size_t done = 0;
            while (done < t.Count()) {
                // The room is counted in whole units, so a two-byte text is never split inside a
                // unit.
                size_t room = (kMaxRecordData - current.Size()) / unit;
                if (room == 0) {
                    flush();
                    // A text resumed in a CONTINUE restates only its option byte, not its length.
                    current.u8(t.wide ? 1 : 0);
                    room = (kMaxRecordData - current.Size()) / unit;
                }
                const size_t n = std::min(room, t.Count() - done);
                t.put(current, done, n);
                done += n;
            }
        }
        // The last record is emitted even when there are no strings, giving an SST with zero
        // counts.
        flush();
    }

private:
    std::unordered_map<std::string, std::uint32_t> index_;
    std::vector<const std::string*> texts_;
    std::uint32_t total_ = 0;
};

// Runs before any bytes are built, so a refused workbook produces nothing; text lengths are
// counted in UTF-16 units, as BIFF stores them.
void checkLimits(const TWorkbook& book)
{
    for (int i = 0; i < book.SheetCount(); ++i) {
        const TWorksheet& sheet = book.Sheet(i);
        CheckFits("The sheet \"" + sheet.Name() + "\"", sheet.RowCount(), sheet.ColCount(), TWorkbookFormat::wfXLS);
        for (int r = 0; r < sheet.RowCount(); ++r) {
            for (const TWorkbookCell& cell : sheet.Row(r)) {
                if (cell.Kind == TCellKind::ckText && TBiffText(cell.Text).Count() > 32767) {
                    throw EWorkbookError("A text of the sheet \"" + sheet.Name() +
                                         "\" is longer than the 32767 characters of an XLS cell");
                }
            }
        }
    }
}

void sheetStream(TBytes& out, const TWorksheet& sheet, TSharedStrings& strings)
{
    // Opens the sheet's substream; the globals open with the other kind at the start of
    // BiffWorkbookStream.
    bof(out, 0x0010);
    const std::vector<double>& widths = sheet.ColumnWidths();
    for (size_t c = 0; c < widths.size(); ++c) {
        if (widths[c] <= 0) {
            continue;
        }
        TBytes d;
        d.u16(static_cast<std::uint16_t>(c));
        d.u16(static_cast<std::uint16_t>(c));
        // The width in 1/256 of a character, capped at 255 characters: 8.43 gives 2158.
        d.u16(static_cast<std::uint16_t>(std::min(255.0, widths[c]) * 256));
        d.u16(kDefaultCellXF);
        d.u16(0);
        d.u16(0);
        record(out, kCOLINFO, d);
    }
    TBytes dim;
    dim.u32(0);
    // The last row and column given here are one past the last used, as RowCount and ColCount
    // report them.
    dim.u32(static_cast<std::uint32_t>(sheet.RowCount()));
    dim.u16(0);
    dim.u16(static_cast<std::uint16_t>(sheet.ColCount()));
    dim.u16(0);
    record(out, kDIMENSIONS, dim);
    for (int r = 0; r < sheet.RowCount(); ++r) {
        const std::vector<TWorkbookCell>& cells = sheet.Row(r);
        for (size_t c = 0; c < cells.size(); ++c) {
            const TWorkbookCell& cell = cells[c];
            // Unwritten cells, and the gaps that at() filled in, produce no record.
            if (cell.Kind == TCellKind::ckEmpty) {
                continue;
            }
            TBytes d;
            d.u16(static_cast<std::uint16_t>(r));
            d.u16(static_cast<std::uint16_t>(c));
            switch (cell.Kind) {
                case TCellKind::ckNumber:
                case TCellKind::ckInteger:
                case TCellKind::ckDateTime:
                    // A date-time points at its format's cell XF: date format 1 gives XF 17.
                    d.u16(cell.Kind == TCellKind::ckDateTime
                              ? static_cast<std::uint16_t>(kFirstDateXF + cell.DateFormat)
                              : kDefaultCellXF);
                    // Integers go out as doubles in the same NUMBER record as other numbers.
                    d.f64(cell.Kind == TCellKind::ckInteger ? static_cast<double>(cell.Integer) : cell.Number);
                    record(out, kNUMBER, d);
                    break;
                case TCellKind::ckText:
                    d.u16(kDefaultCellXF);
                    // An empty text becomes a BLANK cell and takes no shared string.
                    if (cell.Text.empty()) {
                        record(out, kBLANK, d);
                    } else {
                        // Index runs in sheet, row and column order, so the shared strings are
                        // numbered in the order the cells first use them.
                        d.u32(strings.Index(cell.Text));
                        record(out, kLABELSST, d);
                    }
                    break;
                case TCellKind::ckEmpty:
                    break;
            }
        }
    }
    TBytes w2;
    w2.u16(0x06B6);
    w2.u16(0);
    w2.u16(0);
    w2.u16(0x40);
    w2.u16(0);
    w2.u16(0);
    w2.u16(0);
    w2.u32(0);
    record(out, kWINDOW2, w2);
    // Closes the sheet's substream.
    record(out, kEOF, TBytes());
}

}  // namespace

std::string BiffWorkbookStream(const TWorkbook& book)
{
    checkLimits(book);
    // The sheets first, so the shared strings are known when the globals are written.
    TSharedStrings strings;
    std::vector<std::string> sheets;
    for (int i = 0; i < book.SheetCount(); ++i) {
        TBytes s;
        sheetStream(s, book.Sheet(i), strings);
        // Each sheet's bytes are kept aside and appended after the globals' EOF, once their
        // offsets can be known.
        sheets.push_back(std::move(s.Data()));
    }

    TBytes out;
    bof(out, 0x0005);
    TBytes codepage;
    codepage.u16(1200);  // UTF-16
    record(out, kCODEPAGE, codepage);
    TBytes window;
    window.u16(0);
    window.u16(0);
    window.u16(0x3A5C);
    window.u16(0x2328);
    window.u16(0x0038);
    window.u16(0);
    window.u16(0);
    window.u16(1);
    window.u16(0x0258);
    record(out, kWINDOW1, window);
    // Font 4 is never referred to, so five are written.
    for (int i = 0; i < 5; ++i) {
        font(out, false);
    }
    for (size_t i = 0; i < book.DateFormats().size(); ++i) {
        TBytes d;
        d.u16(static_cast<std::uint16_t>(kFirstUserFormat + i));
        const TBiffText t(book.DateFormats()[i]);
        d.u16(static_cast<std::uint16_t>(t.Count()));
        d.u8(t.wide ? 1 : 0);
        t.put(d, 0, t.Count());
        record(out, kFORMAT, d);
    }
    for (int i = 0; i < 15; ++i) {
        // The 15 style XFs: XF 0 with used 0, XFs 1 to 4 on font 1, and the rest on font 0.
        xf(out, i >= 1 && i <= 4 ? 1 : 0, 0, true, i == 0 ? 0 : 0xF4);
    }
    // XF 15, the one cell XF that numbers, integers and texts use.
    xf(out, 0, 0, false, 0);
    for (size_t i = 0; i < book.DateFormats().size(); ++i) {
        // Written in the same order as the date formats, so kFirstDateXF + DateFormat names the
        // right XF.
        xf(out, 0, static_cast<std::uint16_t>(kFirstUserFormat + i), false, 0x04);
    }
    TBytes style;
    style.u16(0x8000);  // built in, XF 0
    style.u8(0);        // Normal
    style.u8(0xFF);
    record(out, kSTYLE, style);
    std::vector<size_t> offsets;
    for (int i = 0; i < book.SheetCount(); ++i) {
        TBytes d;
        // The offset field is the first data field, four bytes after the record's type and length.
        offsets.push_back(out.Size() + 4);
        d.u32(0);  // patched below
        d.u8(0);
        d.u8(0);
        shortText(d, book.Sheet(i).Name());
        record(out, kBOUNDSHEET, d);
    }
    // The SST is complete here, because every sheet has already been run through strings.
    strings.Write(out);
    record(out, kEOF, TBytes());
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The offset is where the sheet's BOF lands in the stream, known only once everything
        // before it is written.
        out.patch32(offsets[i], static_cast<std::uint32_t>(out.Size()));
        out.bytes(sheets[i]);
    }
    if (out.Size() < kMiniStreamCutoff) {
        // A short stream gets trailing zeros: a 1000-byte stream grows to 4096 bytes.
        out.zeros(kMiniStreamCutoff - out.Size());
    }
    return std::move(out.Data());
}

std::string CompoundFile(const std::string& stream)
{
    constexpr std::uint32_t kSector = 512;
    constexpr std::uint32_t kFree = 0xFFFFFFFF;
    constexpr std::uint32_t kEnd = 0xFFFFFFFE;
    constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
    constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
    constexpr std::uint32_t kEntriesPerSector = kSector / 4;
    constexpr std::uint32_t kHeaderDifat = 109;

    // Sectors are numbered from 0 after the header: first the stream, then one directory sector,
    // then the FAT sectors, then the DIFAT sectors.
    const auto streamSectors = static_cast<std::uint32_t>((stream.size() + kSector - 1) / kSector);
    const std::uint32_t directorySectors = 1;
    std::uint32_t fatSectors = 1;
    std::uint32_t difatSectors = 0;
    // The FAT and DIFAT sectors need FAT entries themselves, so their counts are recomputed until
    // they settle: 127 stream sectors, one directory and one FAT sector make 129 sectors, which
    // need 2 FAT sectors; 130 then still need 2.
    for (;;) {
        const std::uint32_t total = streamSectors + directorySectors + fatSectors + difatSectors;
        const std::uint32_t fat = (total + kEntriesPerSector - 1) / kEntriesPerSector;
        const std::uint32_t difat =
            fat > kHeaderDifat ? (fat - kHeaderDifat + kEntriesPerSector - 2) / (kEntriesPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors) {
            break;
        }
        fatSectors = fat;
        difatSectors = difat;
    }
    const std::uint32_t directoryStart = streamSectors;
    const std::uint32_t fatStart = directoryStart + directorySectors;
    const std::uint32_t difatStart = fatStart + fatSectors;

    TBytes out;
    // The header written here comes to exactly 512 bytes, so sector n starts at file offset 512 ×
    // (n + 1).
    out.bytes(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    out.zeros(16);
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(9);  // 512-byte sectors
    out.u16(6);  // 64-byte mini sectors
    out.zeros(6);
    out.u32(0);
    out.u32(fatSectors);
    out.u32(directoryStart);
    out.u32(0);
    out.u32(static_cast<std::uint32_t>(kMiniStreamCutoff));
    out.u32(kEnd);  // no mini FAT
    out.u32(0);
    // The first DIFAT sector, or the end marker when the header's slots are enough.
    out.u32(difatSectors > 0 ? difatStart : kEnd);
    out.u32(difatSectors);
    for (std::uint32_t i = 0; i < kHeaderDifat; ++i) {
        // The header's slots list the first 109 FAT sectors, and slots with no sector are marked
        // free.
        out.u32(i < fatSectors ? fatStart + i : kFree);
    }

    out.bytes(stream);
    // Pads the stream's last sector to full size.
    out.zeros(static_cast<size_t>(streamSectors) * kSector - stream.size());

    // The directory: the root, the "Workbook" stream, two unused entries.
    auto entry = [&out](const std::string& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                        std::uint32_t size) {
        const size_t begin = out.Size();
        // Each byte of the name becomes one UTF-16 unit; the names given here are ASCII.
        for (char c : name) {
            out.u16(static_cast<std::uint16_t>(static_cast<unsigned char>(c)));
        }
        out.zeros(64 - name.size() * 2);
        // The length in bytes, with the terminating zero unit: "Workbook" gives 18, and an unused
        // entry gives 0.
        out.u16(name.empty() ? 0 : static_cast<std::uint16_t>((name.size() + 1) * 2));
        out.u8(type);
        out.u8(1);  // black
        out.u32(kFree);
        out.u32(kFree);
        out.u32(child);
        out.zeros(16 + 4 + 8 + 8);
        out.u32(start);
        out.u32(size);
        out.u32(0);
        // Pads the entry to 128 bytes, so the four entries fill the one directory sector.
        out.zeros(128 - (out.Size() - begin));
    };
    // The root's child is entry 1, the Workbook; it starts at the end marker with size 0, as there
    // is no mini stream.
    entry("Root Entry", 5, 1, kEnd, 0);
    // The Workbook starts at sector 0, and its size includes the padding up to the cutoff.
    entry("Workbook", 2, kFree, 0, static_cast<std::uint32_t>(stream.size()));
    entry("", 0, kFree, 0, 0);
    entry("", 0, kFree, 0, 0);

    // The FAT has room for fatSectors × 128 sectors, which the sizing loop makes at least the
    // total; entries not set below stay free.
    std::vector<std::uint32_t> fat(static_cast<size_t>(fatSectors) * kEntriesPerSector, kFree);
    for (std::uint32_t i = 0; i < streamSectors; ++i) {
        // The stream's sectors form one chain: 3 sectors give the entries 1, 2 and the end marker.
        fat[i] = i + 1 < streamSectors ? i + 1 : kEnd;
    }
    fat[directoryStart] = kEnd;
    for (std::uint32_t i = 0; i < fatSectors; ++i) {
        fat[fatStart + i] = kFatSect;
    }
    for (std::uint32_t i = 0; i < difatSectors; ++i) {
        fat[difatStart + i] = kDifSect;
    }
    for (std::uint32_t v : fat) {
        out.u32(v);
    }
    // Each DIFAT sector: 127 more FAT sector numbers and the next DIFAT sector.
    std::uint32_t next = kHeaderDifat;
    // next starts at 109 because the header already listed the first 109 FAT sectors.
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t i = 0; i < kEntriesPerSector - 1; ++i, ++next) {
            out.u32(next < fatSectors ? fatStart + next : kFree);
        }
        // The last field of each DIFAT sector links to the next one, or holds the end marker.
        out.u32(d + 1 < difatSectors ? difatStart + d + 1 : kEnd);
    }
    return std::move(out.Data());
}

void WriteXls(const TWorkbook& book, const std::string& path)
{
    // The whole file is built in memory first, so a limit refusal throws before any write is
    // tried.
    const std::string file = CompoundFile(BiffWorkbookStream(book));
    try {
        AtomicWriteFile(path, file);
    } catch (const EInOutError& e) {
        // I/O failures are rethrown as EWorkbookError with the same message, so callers catch a
        // single error type.
        throw EWorkbookError(e.Message());
    }
}
