// PictureHeader: one small reader per format.
#include "engine/render/PictureHeader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine {

namespace {
// Finds a picture's format and size from its leading bytes. Parse picks a reader by signature, and
// the reader takes its numbers through Bytes and returns them through Sized. The number readers of
// Bytes do no range check, so a Has covering the same bytes must come first. Bytes only refers to
// the string, which must outlive it. Read tries a short prefix and parses a longer one only for a
// JPEG or GIF whose size was not reached.
struct Bytes {
    const std::string& s;
    bool Has(std::size_t at, std::size_t n) const { return at + n <= s.size(); }
    uint32_t U8(std::size_t at) const { return static_cast<unsigned char>(s[at]); }
    uint32_t Le16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    uint32_t Be16(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
    uint32_t Le24(std::size_t at) const { return Le16(at) | U8(at + 2) << 16; }
    uint32_t Le32(std::size_t at) const { return Le16(at) | Le16(at + 2) << 16; }
    uint32_t Be32(std::size_t at) const { return Be16(at) << 16 | Be16(at + 2); }
    bool Is(std::size_t at, const char* text) const {
        const std::string_view t(text);
        // Has must be tested first: substr throws when at is past the end.
        return Has(at, t.size()) && std::string_view(s).substr(at, t.size()) == t;
    }
};

PictureSize Sized(const char* format, uint64_t w, uint64_t h) {
    PictureSize p;
    // A zero side counts as unknown, though the format name is still filled in.
    p.known = w > 0 && h > 0;
    p.format = format;
    p.width = w;
    p.height = h;
    return p;
}

PictureSize Jpeg(const Bytes& b) {
    // Starts after the two signature bytes; each turn needs a marker and its two length bytes.
    for (std::size_t at = 2; b.Has(at, 4);) {
        if (b.U8(at) != 0xFF) return {};
        const uint32_t marker = b.U8(at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const uint32_t length = b.Be16(at + 2);
        // C4, C8 and CC lie in the frame range but do not start a frame, so their bytes hold no
        // size.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // Marker, length and one precision byte come before the sides: height at +5, width at +7.
        if (frame) return b.Has(at + 9, 0) ? Sized("JPEG", b.Be16(at + 7), b.Be16(at + 5)) : PictureSize{};
        if (marker == 0xD9 || marker == 0xDA || length < 2) return {};  // pixels before any frame size
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        at += 2 + length;
    }
    return {};
}

PictureSize Gif(const Bytes& b) {
    if (!b.Has(0, 13)) return {};
    uint64_t w = b.Le16(6), h = b.Le16(8);
    std::size_t at = 13;
    // A global colour table follows the screen header when the top bit is set. Low bits of 7 give
    // 3 << 8 = 768 bytes, so blocks start at 781.
    if (b.U8(10) & 0x80) at += 3u << ((b.U8(10) & 7) + 1);
    // The first frame may be larger than the screen it sits on; the larger of each side counts.
    while (b.Has(at, 1)) {
        const uint32_t block = b.U8(at);
        if (block == 0x2C) {
            if (!b.Has(at, 10)) return {};
            return Sized("GIF", std::max<uint64_t>(w, b.Le16(at + 5)), std::max<uint64_t>(h, b.Le16(at + 7)));
        }
        if (block != 0x21 || !b.Has(at, 2)) return {};
        // Past the introducer and label come sub-blocks, each a length byte and that many bytes,
        // ended by a zero length.
        at += 2;
        while (b.Has(at, 1) && b.U8(at) != 0) at += 1 + b.U8(at);
        ++at;
    }
    // The screen size alone is not reported: the unknown result is what makes Read fetch more
    // bytes.
    return {};
}

PictureSize Bmp(const Bytes& b) {
    if (!b.Has(14, 12)) return {};
    // The 12-byte header stores 16-bit sides; the others are read as signed 32-bit.
    if (b.Le32(14) == 12) return Sized("BMP", b.Le16(18), b.Le16(20));
    const auto w = static_cast<int32_t>(b.Le32(18)), h = static_cast<int32_t>(b.Le32(22));
    // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
    auto mag = [](int32_t v) { return v < 0 ? uint64_t(-int64_t(v)) : uint64_t(v); };
    return Sized("BMP", mag(w), mag(h));  // a negative height runs top-down
}

PictureSize Webp(const Bytes& b) {
    if (!b.Has(0, 30)) return {};
    // Extended and lossless files store each side minus one, so a stored 639 means 640.
    if (b.Is(12, "VP8X")) return Sized("WebP", 1 + uint64_t(b.Le24(24)), 1 + uint64_t(b.Le24(27)));
    if (b.Is(12, "VP8L") && b.U8(20) == 0x2F) {
        const uint32_t v = b.Le32(21);
        // Two 14-bit fields packed back to back, width in the low bits.
        return Sized("WebP", 1 + (v & 0x3FFF), 1 + ((v >> 14) & 0x3FFF));
    }
    // Here the sides are stored as they are; the mask drops the two scaling bits above each.
    if (b.Is(12, "VP8 ") && b.U8(23) == 0x9D && b.U8(24) == 0x01 && b.U8(25) == 0x2A)
        return Sized("WebP", b.Le16(26) & 0x3FFF, b.Le16(28) & 0x3FFF);
    return {};
}

PictureSize Tiff(const Bytes& b) {
    const bool le = b.Is(0, "II");
    auto u16 = [&](std::size_t at) { return le ? b.Le16(at) : b.Be16(at); };
    auto u32 = [&](std::size_t at) { return le ? b.Le32(at) : b.Be32(at); };
    if (!b.Has(0, 8)) return {};
    const std::size_t ifd = u32(4);
    if (!b.Has(ifd, 2)) return {};
    uint64_t w = 0, h = 0;
    // The directory is a 16-bit entry count followed by 12-byte entries; a cut-off one ends the
    // loop.
    for (uint32_t i = 0, n = u16(ifd); i < n && b.Has(ifd + 2 + 12 * i, 12); ++i) {
        const std::size_t e = ifd + 2 + 12 * i;
        const uint32_t tag = u16(e), type = u16(e + 2);
        // A 16-bit value sits in the first two bytes of its field. In a big-endian file 640 is 02
        // 80 00 00, which read as 32 bits would give 41943040.
        const uint64_t value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
        if (tag == 256) w = value;
        if (tag == 257) h = value;
    }
    return Sized("TIFF", w, h);
}

PictureSize Pnm(const Bytes& b) {
    // "P6 # comment\n 640 480 ..."
    uint64_t v[2] = {0, 0};
    std::size_t at = 2;
    for (uint64_t& out : v) {
        // Loops because blanks and comment lines may alternate before a number.
        for (;;) {
            while (b.Has(at, 1) && std::isspace(static_cast<int>(b.U8(at)))) ++at;
            if (!b.Has(at, 1) || b.U8(at) != '#') break;
            while (b.Has(at, 1) && b.U8(at) != '\n') ++at;
        }
        if (!b.Has(at, 1) || !std::isdigit(static_cast<int>(b.U8(at)))) return {};
        // The bound stops the sum long before 64 bits overflow, while leaving an absurd side
        // absurdly large.
        for (; b.Has(at, 1) && std::isdigit(static_cast<int>(b.U8(at))) && out < (1ull << 40); ++at)
            out = out * 10 + (b.U8(at) - '0');
    }
    return Sized("PNM", v[0], v[1]);
}

bool EndsWith(std::string name, const char* ext) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string e(ext);
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}
}  // namespace

PictureSize PictureHeader::Parse(const std::string& bytes, const std::string& name) {
    const Bytes b{bytes};
    if (b.Is(0, "\x89PNG\r\n\x1a\n"))
        return b.Has(0, 24) && b.Is(12, "IHDR") ? Sized("PNG", b.Be32(16), b.Be32(20)) : PictureSize{};
    if (b.Has(0, 3) && b.U8(0) == 0xFF && b.U8(1) == 0xD8 && b.U8(2) == 0xFF) return Jpeg(b);
    if (b.Is(0, "GIF87a") || b.Is(0, "GIF89a")) return Gif(b);
    if (b.Is(0, "BM")) return Bmp(b);
    if (b.Is(0, "RIFF") && b.Is(8, "WEBP")) return Webp(b);
    if (b.Is(0, "qoif")) return b.Has(0, 12) ? Sized("QOI", b.Be32(4), b.Be32(8)) : PictureSize{};
    if (b.Has(0, 4) && ((b.Is(0, "II") && b.U8(2) == 42 && b.U8(3) == 0) ||
                        (b.Is(0, "MM") && b.U8(2) == 0 && b.U8(3) == 42)))
        return Tiff(b);
    if (b.Has(0, 2) && b.U8(0) == 'P' && b.U8(1) >= '1' && b.U8(1) <= '6') return Pnm(b);
    if (b.Has(0, 12) && b.U8(0) == 0x0A && b.U8(2) == 1) {
        // The corners are inclusive: x from 0 to 639 is 640 wide.
        const uint32_t x0 = b.Le16(4), y0 = b.Le16(6), x1 = b.Le16(8), y1 = b.Le16(10);
        return x1 >= x0 && y1 >= y0 ? Sized("PCX", x1 - x0 + 1, y1 - y0 + 1) : PictureSize{};
    }
    // Tested last, so a recognised signature wins over the extension.
    if (EndsWith(name, ".tga") && b.Has(0, 18)) return Sized("TGA", b.Le16(12), b.Le16(14));
    return {};
}

PictureSize PictureHeader::Read(const std::string& file) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {};
    std::string bytes(4096, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    PictureSize size = Parse(bytes, file);
    // Only a JPEG or GIF keeps its size behind metadata of its own; those get a longer look.
    if (!size.known && bytes.size() == 4096 &&
        (bytes.compare(0, 3, "GIF") == 0 || bytes.compare(0, 2, "\xFF\xD8") == 0)) {
        bytes.resize(kReadLimit);
        // Continues where the first read stopped, then trims the buffer to what the file really
        // held.
        bytes.resize(4096 + std::fread(bytes.data() + 4096, 1, kReadLimit - 4096, f));
        size = Parse(bytes, file);
    }
    std::fclose(f);
    return size;
}

}  // namespace engine
