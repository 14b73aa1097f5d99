// Picture sizes from headers alone, and the size limit held before decoding for every format.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Texture.h"

using engine::PictureHeader;
using engine::Texture;

namespace {

std::string Le16(uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be16(uint32_t v) { return {char(v >> 8 & 0xFF), char(v & 0xFF)}; }
std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }
std::string Zeros(size_t n) { return std::string(n, '\0'); }

// A header of each format claiming w x h, cut right after the size (no pixels at all).
std::string Header(const std::string& format, uint32_t w, uint32_t h) {
    if (format == "PNG") return "\x89PNG\r\n\x1a\n" + Be32(13) + "IHDR" + Be32(w) + Be32(h);
    if (format == "JPEG")  // an APP0 segment ahead of the frame header
        return "\xFF\xD8\xFF\xE0" + Be16(16) + "JFIF" + Zeros(10) + "\xFF\xC2" + Be16(17) + "\x08" + Be16(h) +
               Be16(w) + "\x03";
    if (format == "GIF")  // a 16x16 screen, a comment block, then the frame's own size
        return "GIF89a" + Le16(16) + Le16(16) + "\x80" + Zeros(2) + Zeros(6) +
               "\x21\xFE\x03"
               "abc" +
               Zeros(1) + "\x2C" + Zeros(4) + Le16(w) + Le16(h) + Zeros(1);
    if (format == "BMP") return "BM" + Zeros(12) + Le32(40) + Le32(w) + Le32(uint32_t(-int32_t(h)));
    if (format == "WebP")
        return "RIFF" + Le32(100) + "WEBPVP8X" + Le32(10) + Zeros(4) + Le32(w - 1).substr(0, 3) +
               Le32(h - 1).substr(0, 3) + Zeros(2);
    if (format == "QOI") return "qoif" + Be32(w) + Be32(h);
    if (format == "TIFF")
        return std::string("II*\0", 4) + Le32(8) + Le16(2) + Le16(256) + Le16(4) + Le32(1) + Le32(w) +
               Le16(257) + Le16(3) + Le32(1) + Le16(h) + Zeros(2);
    if (format == "PNM") return "P6\n# made here\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    if (format == "PCX") return "\x0A\x05\x01\x08" + Le16(0) + Le16(0) + Le16(w - 1) + Le16(h - 1);
    if (format == "TGA") return Zeros(12) + Le16(w) + Le16(h) + Zeros(2);
    return {};
}

TEST(PictureHeaderTest, EveryFormatsSizeComesFromItsHeader) {
    for (const char* format : {"PNG", "JPEG", "GIF", "BMP", "WebP", "QOI", "TIFF", "PNM", "PCX", "TGA"}) {
        const auto size = PictureHeader::Parse(Header(format, 9000, 300), std::string("x.") + format);
        EXPECT_TRUE(size.known) << format;
        EXPECT_STREQ(size.format, format);
        EXPECT_EQ(size.width, 9000u) << format;
        EXPECT_EQ(size.height, 300u) << format;
        // Cut inside the size: not known, never a guess.
        std::string cut = Header(format, 9000, 300);
        cut.resize(cut.size() > 20 ? 14 : 3);
        EXPECT_FALSE(PictureHeader::Parse(cut, std::string("x.") + format).known) << format;
    }
    // A GIF frame larger than its screen counts at its own size.
    EXPECT_EQ(PictureHeader::Parse(Header("GIF", 20000, 8), "a.gif").width, 20000u);
    EXPECT_FALSE(PictureHeader::Parse("hello, not a picture", "a.png").known);
    EXPECT_FALSE(PictureHeader::Parse(Zeros(18), "a.bmp").known) << "TGA goes by its extension only";
}

TEST(PictureHeaderTest, OversizedPicturesOfAnyFormatAreRefusedBeforeDecoding) {
    const std::filesystem::path dir = testing::TempDir() + "pf-picture-header";
    std::filesystem::create_directories(dir);
    LogCapture log;
    Log::SetQuiet(true);
    const int refusedBefore = Texture::GetOversizeCount();
    int refused = 0;
    for (const char* format : {"JPEG", "GIF", "BMP", "WebP", "QOI", "TIFF", "PNM", "PCX", "TGA"}) {
        // 16000x16000 would take 1 GB decoded; the file holds only the header.
        const std::string file = (dir / (std::string("huge.") + format)).string();
        std::ofstream(file, std::ios::binary) << Header(format, 16000, 16000);
        EXPECT_EQ(Texture::LoadFile(file), nullptr) << format;
        EXPECT_TRUE(log.Contains("picture " + file + " is 16000x16000, larger than the limit of 8192x8192"))
            << format;
        ++refused;
    }
    EXPECT_EQ(Texture::GetOversizeCount(), refusedBefore + refused);

    // A real picture within the limit still decodes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    const std::string bmp = (dir / "small.bmp").string();
    ASSERT_EQ(SDL_SaveBMP(s, bmp.c_str()), 0);
    SDL_FreeSurface(s);
    auto small = Texture::LoadFile(bmp);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetWidth(), 5);
    EXPECT_NE(small->GetSurface(), nullptr);

    // A file whose size cannot be read first is never decoded.
    const std::string text = (dir / "notes.xpm").string();
    std::ofstream(text) << "/* XPM */ static char* x[] = {\"16000 16000 1 1\"};";
    EXPECT_EQ(Texture::LoadFile(text), nullptr);
    EXPECT_TRUE(log.Contains("picture '" + text + "' cannot be read: its header gives no size"));
    Log::SetQuiet(false);
    std::filesystem::remove_all(dir);
}

}  // namespace
