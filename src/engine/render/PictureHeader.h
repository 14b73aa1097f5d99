// PictureHeader: a picture file's width and height from its header alone, so the size limit holds
// before a single pixel is decoded. Knows PNG, JPEG, GIF (screen and first frame), BMP, WebP, QOI,
// TIFF, PNM, PCX and TGA (by its extension, having no signature).
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct PictureSize {
    bool known = false;  // false: no format above, or its header is cut short or broken
    const char* format = "";
    uint64_t width = 0, height = 0;
};

class PictureHeader {
public:
    static PictureSize Read(const std::string& file);
    // The same from bytes already read (the file's first bytes); name gives the extension.
    static PictureSize Parse(const std::string& bytes, const std::string& name);
    // Bytes read from a file: enough for a JPEG's or GIF's metadata ahead of its size.
    static constexpr std::size_t kReadLimit = 1 << 20;
};

}  // namespace engine
