// Build-time tool: copies an OpenType font and sets its OS/2 weight class.
//
// Some packaged font files carry weight classes that do not match their faces (a Regular face
// marked 96, an ExtraBold one 190), so font matching would pick the wrong face for a weight.
// Usage: set_font_weight <in> <out> <weight 1..1000>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::uint32_t read32(const std::vector<unsigned char> &d, std::size_t at)
{
    return std::uint32_t(d.at(at)) << 24 | std::uint32_t(d.at(at + 1)) << 16 | std::uint32_t(d.at(at + 2)) << 8 |
        std::uint32_t(d.at(at + 3));
}

std::uint16_t read16(const std::vector<unsigned char> &d, std::size_t at)
{
    return std::uint16_t(d.at(at) << 8 | d.at(at + 1));
}

void write32(std::vector<unsigned char> &d, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d.at(at + i) = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The OpenType checksum: the sum of big-endian 32-bit words, the tail padded with zeros.
std::uint32_t checksum(const std::vector<unsigned char> &d, std::size_t offset, std::size_t length)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j)
            word = word << 8 | (i + j < length ? d.at(offset + i + j) : 0u);
        sum += word;
    }
    return sum;
}

struct Table {
    std::size_t record = 0; // where its entry in the table directory starts
    std::size_t offset = 0;
    std::size_t length = 0;
};

bool findTable(const std::vector<unsigned char> &d, const std::string &tag, Table &out)
{
    const std::uint16_t count = read16(d, 4);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * std::size_t(i);
        if (std::string(d.begin() + record, d.begin() + record + 4) == tag) {
            out = {record, read32(d, record + 8), read32(d, record + 12)};
            return out.offset + out.length <= d.size();
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: set_font_weight <in> <out> <weight>\n";
        return 2;
    }
    const long weight = std::strtol(argv[3], nullptr, 10);
    if (weight < 1 || weight > 1000) {
        std::cerr << "set_font_weight: weight must be 1..1000\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> font {std::istreambuf_iterator<char>(in), {}};
    Table os2, head;
    try {
        if (font.size() < 12 || !findTable(font, "OS/2", os2) || !findTable(font, "head", head) || os2.length < 6 ||
            head.length < 12) {
            std::cerr << "set_font_weight: " << argv[1] << " is not an OpenType font with OS/2 and head tables\n";
            return 1;
        }
        font.at(os2.offset + 4) = static_cast<unsigned char>(weight >> 8);
        font.at(os2.offset + 5) = static_cast<unsigned char>(weight);
        write32(font, os2.record + 4, checksum(font, os2.offset, os2.length));
        // checkSumAdjustment is computed over the whole file with the field itself zeroed.
        write32(font, head.offset + 8, 0);
        write32(font, head.offset + 8, 0xB1B0AFBAu - checksum(font, 0, font.size()));
    } catch (const std::out_of_range &) {
        std::cerr << "set_font_weight: " << argv[1] << " is truncated\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(font.data()), std::streamsize(font.size()));
    return out ? 0 : 1;
}
