// FontCache: opened TTF fonts by file and pixel size, and the choice of font for a string.
#pragma once
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // fonts/<name> under the first resource root that has it (a phone build carries its fonts with
    // its assets), else systemFile.
    static std::string FontFile(std::string_view name, const char* systemFile);

    // nullptr when the font cannot be opened (missing package): text then draws nothing.
    static TTF_Font* Get(const std::string& file, int pixelSize);
    // The font for text: DejaVu (bold or not, found by FontFile), or a CJK font of the system when DejaVu
    // lacks one of its characters and such a font is installed.
    static TTF_Font* ForText(std::string_view utf8, bool bold, int pixelSize);
};

}  // namespace engine
