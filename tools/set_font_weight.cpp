// Build-time tool: copies an OpenType font, sets its OS/2 weight class and, optionally, gives it
// a family name of its own.
//
// Some packaged font files carry weight classes that do not match their faces (a Regular face
// marked 96, an ExtraBold one 190), so font matching would pick the wrong face for a weight. The
// corrected copies get a family name of their own, so that the system's copies of the same
// family, with their wrong weight classes, take no part in matching them.
// Usage: set_font_weight <in> <out> <weight 1..1000> [<family>]

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Reads a whole font into memory, splits it into tables, patches the weight, optionally rebuilds
// the name table, and joins everything into a new file image. Numbers are big-endian, and the read
// and write helpers go through at(), so an offset past the end throws out_of_range, which main
// reports as a truncated font. Tables are edited as separate copies and may change length, because
// writeFont recomputes offsets, lengths and checksums afterwards. The output file is opened only
// once that has succeeded.
std::uint32_t read32(const Bytes &d, std::size_t at)
{
    return std::uint32_t(d.at(at)) << 24 | std::uint32_t(d.at(at + 1)) << 16 | std::uint32_t(d.at(at + 2)) << 8 |
        std::uint32_t(d.at(at + 3));
}

std::uint16_t read16(const Bytes &d, std::size_t at)
{
    return std::uint16_t(d.at(at) << 8 | d.at(at + 1));
}

// Overwrites four bytes that must already exist; unlike append16 it never grows the buffer.
void write32(Bytes &d, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d.at(at + i) = static_cast<unsigned char>(v >> (24 - 8 * i));
}

void write16(Bytes &d, std::size_t at, std::uint32_t v)
{
    d.at(at) = static_cast<unsigned char>(v >> 8);
    d.at(at + 1) = static_cast<unsigned char>(v);
}

void append16(Bytes &d, std::uint32_t v)
{
    d.push_back(static_cast<unsigned char>(v >> 8));
    d.push_back(static_cast<unsigned char>(v));
}

// The OpenType checksum: the sum of big-endian 32-bit words, the tail padded with zeros.
std::uint32_t checksum(const Bytes &d, std::size_t offset, std::size_t length)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        // Bytes beyond the length count as zero without being read: 00 00 00 01 02 gives the words
        // 00000001 and 02000000, sum 02000001. The sum wraps modulo 2^32.
        for (std::size_t j = 0; j < 4; ++j)
            word = word << 8 | (i + j < length ? d.at(offset + i + j) : 0u);
        sum += word;
    }
    return sum;
}

struct Table {
    std::string tag;
    Bytes data;
};

// The table count is at byte 4 and the 16-byte records start at byte 12: tag, checksum, offset,
// length. The stored checksum is skipped, since writeFont computes new ones.
std::vector<Table> readTables(const Bytes &font)
{
    std::vector<Table> tables;
    const std::uint16_t count = read16(font, 4);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * std::size_t(i);
        const std::size_t offset = read32(font, record + 8), length = read32(font, record + 12);
        if (offset + length > font.size())
            throw std::out_of_range("table");
        // Reading the record's last field above has already proved that the whole record, tag
        // included, lies inside the font.
        tables.push_back({std::string(font.begin() + record, font.begin() + record + 4),
            Bytes(font.begin() + offset, font.begin() + offset + length)});
    }
    return tables;
}

// The result points into the vector, so it is usable only while the vector is neither resized nor
// moved from. Null means there is no such table.
Table *find(std::vector<Table> &tables, const std::string &tag)
{
    const auto it = std::find_if(tables.begin(), tables.end(), [&](const Table &t) { return t.tag == tag; });
    return it == tables.end() ? nullptr : &*it;
}

// The font again, each table 4-byte aligned in the original order, with fresh checksums.
Bytes writeFont(const Bytes &original, std::vector<Table> tables)
{
    if (Table *head = find(tables, "head"))
        write32(head->data, 8, 0); // checkSumAdjustment is computed with the field itself zeroed
    // Keeps the header and the tags of the directory as they are. This relies on tables having the
    // same count and order as in the original, so that record i belongs to tables[i].
    Bytes font(original.begin(), original.begin() + 12 + 16 * tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const std::size_t record = 12 + 16 * i;
        write32(font, record + 4, checksum(tables[i].data, 0, tables[i].data.size()));
        // The current end of the font is where this table will start, so this has to come before
        // the insert.
        write32(font, record + 8, std::uint32_t(font.size()));
        write32(font, record + 12, std::uint32_t(tables[i].data.size()));
        font.insert(font.end(), tables[i].data.begin(), tables[i].data.end());
        // Pads to a multiple of four, 45 to 48 for example, while 48 stays. The length recorded
        // above leaves the padding out.
        font.resize((font.size() + 3) / 4 * 4, 0);
    }
    // Comes last because the sum covers the whole file, directory included. The head record's own
    // checksum stays the one taken with the field zeroed.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].tag == "head")
            write32(font, read32(font, 12 + 16 * i + 8) + 8, 0xB1B0AFBAu - checksum(font, 0, font.size()));
    }
    return font;
}

// Name records are UTF-16BE, except on the Macintosh platform (1), where they are 8-bit.
std::u16string decodeName(const Bytes &raw, std::uint16_t platform)
{
    std::u16string s;
    // Each byte is widened without any character set conversion, so bytes from 0x80 up come back
    // unchanged from encodeName.
    if (platform == 1) {
        s.assign(raw.begin(), raw.end());
        return s;
    }
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
        s.push_back(char16_t(raw[i] << 8 | raw[i + 1]));
    return s;
}

Bytes encodeName(const std::u16string &s, std::uint16_t platform)
{
    Bytes raw;
    for (char16_t c : s) {
        if (platform == 1)
            raw.push_back(static_cast<unsigned char>(c));
        else
            append16(raw, c);
    }
    return raw;
}

std::u16string widen(const std::string &s)
{
    return {s.begin(), s.end()}; // the family names given are ASCII
}

std::u16string withoutSpaces(std::u16string s)
{
    s.erase(std::remove(s.begin(), s.end(), u' '), s.end());
    return s;
}

void replaceAll(std::u16string &s, const std::u16string &from, const std::u16string &to)
{
    // The search resumes behind the inserted text, so a new name that contains the old one, as in
    // Foo to FooX, is not replaced again without end.
    for (std::size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Renames the family in every name that carries it: the family names (1, 16, 21) and the full
// names (4, 18) begin with it; the unique and PostScript names (3, 6, 20) hold it without spaces.
Bytes renameFamily(const Bytes &name, const std::string &family)
{
    const std::uint16_t format = read16(name, 0), count = read16(name, 2), storage = read16(name, 4);
    struct Record {
        std::uint16_t platform, encoding, language, id;
        Bytes raw;
    };
    std::vector<Record> records;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 12 * std::size_t(i);
        // String offsets count from the storage area, not from the table's start. Records may
        // share a string; each gets its own copy here, so renaming one leaves the others alone.
        const std::size_t length = read16(name, at + 8), offset = storage + read16(name, at + 10);
        if (offset + length > name.size())
            throw std::out_of_range("name");
        records.push_back({read16(name, at), read16(name, at + 2), read16(name, at + 4), read16(name, at + 6),
            Bytes(name.begin() + offset, name.begin() + offset + length)});
    }
    std::vector<Bytes> languageTags;
    // Format 1 adds a count and 4-byte records for language tags after the name records. They are
    // carried over in the same order, so language numbers that refer to them stay right.
    if (format == 1) {
        const std::size_t at = 6 + 12 * std::size_t(count);
        for (std::uint16_t i = 0, n = read16(name, at); i < n; ++i) {
            const std::size_t length = read16(name, at + 2 + 4 * i), offset = storage + read16(name, at + 4 + 4 * i);
            if (offset + length > name.size())
                throw std::out_of_range("name");
            languageTags.emplace_back(name.begin() + offset, name.begin() + offset + length);
        }
    }

    // The old family: the typographic family where there is one, else the family.
    std::u16string old;
    // All records are tried for 16 before any for 1, and the first non-empty name wins: with "Foo
    // Light" as 1 and "Foo" as 16, the old family is "Foo".
    for (std::uint16_t wanted : {16, 1}) {
        for (const Record &r : records) {
            if (old.empty() && r.id == wanted)
                old = decodeName(r.raw, r.platform);
        }
    }
    if (old.empty())
        throw std::runtime_error("the font names no family");
    const std::u16string renamed = widen(family);
    for (Record &r : records) {
        std::u16string s = decodeName(r.raw, r.platform);
        if (r.id == 1 || r.id == 4 || r.id == 16 || r.id == 18 || r.id == 21) {
            // Only a leading match changes, so with Foo renamed to Bar, "Foo Bold" becomes "Bar
            // Bold", while a family name in another script stays.
            if (s.compare(0, old.size(), old) == 0)
                s.replace(0, old.size(), renamed);
        } else if (r.id == 3 || r.id == 6 || r.id == 20) {
            // "Foo Sans" renamed to "Bar X" turns "FooSans-Bold" into "BarX-Bold".
            replaceAll(s, withoutSpaces(old), withoutSpaces(renamed));
        } else {
            continue;
        }
        r.raw = encodeName(s, r.platform);
    }

    Bytes out;
    append16(out, format);
    append16(out, count);
    // This is also where the strings start: 126 for ten records in format 0, and 136 in format 1
    // with two language tags.
    const std::size_t headerSize = 6 + 12 * records.size() + (format == 1 ? 2 + 4 * languageTags.size() : 0);
    append16(out, std::uint32_t(headerSize));
    Bytes strings;
    // Writes length and offset, the end of a name record and the whole of a language tag record.
    // The offset must be taken before the string is added.
    const auto place = [&](const Bytes &raw) {
        append16(out, std::uint32_t(raw.size()));
        append16(out, std::uint32_t(strings.size()));
        strings.insert(strings.end(), raw.begin(), raw.end());
    };
    for (const Record &r : records) {
        append16(out, r.platform);
        append16(out, r.encoding);
        append16(out, r.language);
        append16(out, r.id);
        place(r.raw);
    }
    if (format == 1) {
        append16(out, std::uint32_t(languageTags.size()));
        for (const Bytes &tag : languageTags)
            place(tag);
    }
    // Lengths and offsets are 16-bit fields. None exceeds the total, so this one check covers them
    // all, and a table with cut-off values is never returned.
    if (strings.size() > 0xFFFF)
        throw std::runtime_error("the names are too long");
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: set_font_weight <in> <out> <weight> [<family>]\n";
        return 2;
    }
    // Text that is not a number gives 0, which the range check rejects.
    const long weight = std::strtol(argv[3], nullptr, 10);
    if (weight < 1 || weight > 1000) {
        std::cerr << "set_font_weight: weight must be 1..1000\n";
        return 2;
    }
    const std::string family = argc == 5 ? argv[4] : "";
    // widen copies the name byte by byte and Macintosh records hold one byte per character, so
    // both depend on ASCII.
    if (argc == 5 &&
        (family.empty() || !std::all_of(family.begin(), family.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))) {
        std::cerr << "set_font_weight: the family must be printable ASCII\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes original {std::istreambuf_iterator<char>(in), {}};
    Bytes font;
    try {
        // An input that could not be opened arrives here as empty and is reported as truncated
        // too.
        if (original.size() < 12)
            throw std::out_of_range("header");
        std::vector<Table> tables = readTables(original);
        Table *os2 = find(tables, "OS/2");
        Table *head = find(tables, "head");
        Table *name = find(tables, "name");
        // The minimum sizes cover the weight at bytes 4 and 5 of OS/2 and the adjustment at bytes
        // 8 to 11 of head. A name table is required only when a family is given.
        if (!os2 || !head || os2->data.size() < 6 || head->data.size() < 12 || (!family.empty() && !name)) {
            std::cerr << "set_font_weight: " << argv[1] << " is not an OpenType font with OS/2, head and name tables\n";
            return 1;
        }
        write16(os2->data, 4, std::uint32_t(weight));
        if (!family.empty())
            name->data = renameFamily(name->data, family);
        // os2, head and name must not be used after this move.
        font = writeFont(original, std::move(tables));
    } catch (const std::out_of_range &) {
        std::cerr << "set_font_weight: " << argv[1] << " is truncated\n";
        return 1;
    } catch (const std::runtime_error &e) {
        std::cerr << "set_font_weight: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(font.data()), std::streamsize(font.size()));
    return out ? 0 : 1;
}
