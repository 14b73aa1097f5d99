// FontCache: TTF initialisation, the open fonts, and the fallback for characters DejaVu lacks.
#include "engine/ui/FontCache.h"

#include <SDL_ttf.h>
#include <sys/stat.h>

#include <map>
#include <utility>

#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Keeps one process-wide table of opened fonts and picks a font for each string. ForText finds the
// DejaVu file, opens it through Get, and scans the text for a character it lacks before trying the
// CJK list. The table owns the fonts, so callers must not close them; its destructor closes them
// before shutting SDL_ttf down.
struct Fonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    bool ready = false;
    ~Fonts() {
        for (auto& [k, f] : open)
            if (f) TTF_CloseFont(f);
        if (ready) TTF_Quit();
    }
};

Fonts& GetFonts() {
    static Fonts fonts;
    // A failed start is tried again on the next call.
    if (!fonts.ready) fonts.ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return fonts;
}

bool FileExists(const char* f) {
    struct stat st;
    return stat(f, &st) == 0;
}

// Decodes one UTF-8 sequence; malformed bytes answer U+FFFD and move on by one.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // Number of bytes after the lead byte, or -1 for a byte that can't lead: 0xC3 gives 1, 0xE4
    // gives 2.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Drops the length bits of the lead byte: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n + 1;
    return cp;
}

const char* const kCjkFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
    "/system/fonts/NotoSansCJK-Regular.ttc",  // Android
};

}  // namespace

TTF_Font* FontCache::Get(const std::string& file, int pixelSize) {
    Fonts& fonts = GetFonts();
    if (!fonts.ready) return nullptr;
    auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts.open.find(key); it != fonts.open.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    // A failure is stored as nullptr too, so a missing file isn't opened again at this size.
    fonts.open[key] = f;
    return f;
}

std::string FontCache::FontFile(std::string_view name, const char* systemFile) {
    for (const std::string& root : Resources::DefaultRoots()) {
        std::string f = root + "/fonts/" + std::string(name);
        if (FileExists(f.c_str())) return f;
    }
    return systemFile;
}

TTF_Font* FontCache::ForText(std::string_view utf8, bool bold, int pixelSize) {
    TTF_Font* base =
        Get(bold ? FontFile("DejaVuSans-Bold.ttf", kBold) : FontFile("DejaVuSans.ttf", kRegular), pixelSize);
    if (!base) return nullptr;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, i);
        // Line breaks need no glyph and must not trigger the fallback.
        if (cp == '\n' || cp == '\r' || TTF_GlyphIsProvided32(base, cp)) continue;
        for (const char* f : kCjkFonts)
            if (FileExists(f))
                if (TTF_Font* alt = Get(f, pixelSize); alt && TTF_GlyphIsProvided32(alt, cp)) return alt;
        // The first missing character decides for the whole string; if no CJK font has it, DejaVu
        // stays.
        break;
    }
    return base;
}

}  // namespace engine
