// contact-sheet: renders every PNG under the asset folders into one grid picture, each cell
// labelled with the picture's resource path and size, on a checkerboard that shows transparency.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

namespace {

// main opens this fixed path only after pictures have been found, and a failure there ends the run
// before a sheet is made.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An empty roots list means the engine's default folders. The order of roots matters, since the
// earliest folder holding a resource path supplies its picture.
struct Options {
    std::string out = "contact-sheet.png";
    std::string under;  // resource path prefix to keep
    int columns = 8;
    int cell = 200;
    std::vector<std::string> roots;
};

// The defaults quoted in this text are typed by hand, so a change to an initialiser in Options
// needs the same change here.
void PrintHelp() {
    std::puts(
        "usage: contact-sheet [--out FILE.png] [--under PREFIX] [--columns N] [--cell PX] [ROOT...]\n"
        "Draws every PNG found under the asset folders (default: the game's asset folders, built\n"
        "assets first) into one grid picture. Each cell shows the picture scaled to fit on a\n"
        "checkerboard, with its resource path and pixel size below it. A path found in several\n"
        "folders is shown once, from the first folder, as the game would load it.\n"
        "  --out FILE.png   where to write the sheet (default contact-sheet.png)\n"
        "  --under PREFIX   only resource paths starting with PREFIX (e.g. Sprites/UI)\n"
        "  --columns N      cells per row (default 8)\n"
        "  --cell PX        picture area of a cell in pixels (default 200)");
}

// Writes *out only on success, so a refused number leaves the default in place. Trailing
// characters fail the *end test, as in "12px". An empty string reads as 0 and is turned down only
// because both callers pass a lower bound above 0.
bool ParseInt(const char* s, int lo, int hi, int* out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!end || *end || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// Returns the exit code so that main can report and leave in one statement. 2 means no sheet was
// written, while 1 is kept for a sheet that has unreadable pictures.
int Fail(const std::string& message) {
    std::fprintf(stderr, "contact-sheet: %s\n", message.c_str());
    return 2;
}

}  // namespace

// Works in three stages: parse options, collect the pictures into a sorted map, then draw them
// cell by cell and save. The grid size depends on the number of pictures, so the scan has to
// finish before the sheet is created.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference and moves it on, so the loop does not see the value again as an
        // option. Whatever follows is taken, even with a leading dash; nullptr means the option
        // was the last argument.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--out") {
            const char* v = value("--out");
            if (!v) return Fail("--out needs a file name");
            o.out = v;
        } else if (a == "--under") {
            const char* v = value("--under");
            if (!v) return Fail("--under needs a prefix");
            o.under = v;
        } else if (a == "--columns") {
            const char* v = value("--columns");
            if (!v || !ParseInt(v, 1, 64, &o.columns)) return Fail("--columns needs a number from 1 to 64");
        } else if (a == "--cell") {
            const char* v = value("--cell");
            if (!v || !ParseInt(v, 16, 1024, &o.cell)) return Fail("--cell needs a number from 16 to 1024");
        } else if (!a.empty() && a[0] == '-') {
            return Fail("unknown option " + a + " (see --help)");
        } else {
            o.roots.push_back(a);
        }
    }
    // Folders named on the command line replace the defaults instead of adding to them.
    if (o.roots.empty()) o.roots = engine::Resources::DefaultRoots();

    // Resource path -> file, first folder wins.
    std::map<std::string, fs::path> pictures;
    for (const std::string& root : o.roots) {
        std::error_code ec;
        // One missing folder is not fatal; the run fails further down only if no folder yields a
        // picture.
        if (!fs::is_directory(root, ec)) {
            std::fprintf(stderr, "contact-sheet: skipping %s (not a folder)\n", root.c_str());
            continue;
        }
        // With the error_code forms a directory error does not throw: it ends the walk of this
        // root, and pictures already collected stay.
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // The comparison is case-sensitive, so "a.PNG" is passed over.
            if (!it->is_regular_file() || it->path().extension() != ".png") continue;
            // For root "assets", "assets/Sprites/UI/a.png" becomes "Sprites/UI/a", with forward
            // slashes on any platform. The --under prefix is compared with this form.
            std::string rel = fs::relative(it->path(), root).replace_extension().generic_string();
            if (rel.rfind("CMakeFiles", 0) == 0) continue;
            if (!o.under.empty() && rel.rfind(o.under, 0) != 0) continue;
            // emplace does nothing when the key exists, which is what lets the first folder win.
            pictures.emplace(rel, it->path());
        }
    }
    if (pictures.empty()) return Fail("no PNG found under the asset folders");

    if (TTF_Init() != 0) return Fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont(kFont, std::max(10, o.cell / 16));
    if (!font) return Fail(std::string("cannot open the font ") + kFont);
    const int pad = 8, lineH = TTF_FontLineSkip(font);
    const int cellW = o.cell + 2 * pad, cellH = o.cell + 2 * pad + 2 * lineH;
    const int n = static_cast<int>(pictures.size());
    // The empty check above guarantees n >= 1, so cols cannot be 0. Rows round up: 20 pictures in
    // 8 columns give (20 + 7) / 8 = 3.
    const int cols = std::min(o.columns, n), rows = (n + cols - 1) / cols;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, cols * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into the sheet's pixels, so no window is needed and the
    // surface itself can be saved. A null sheet also leaves r null, so one check covers both.
    SDL_Renderer* r = sheet ? SDL_CreateSoftwareRenderer(sheet) : nullptr;
    if (!r) return Fail(std::string("cannot make the sheet: ") + SDL_GetError());
    SDL_SetRenderDrawColor(r, 0x2B, 0x22, 0x38, 255);
    SDL_RenderClear(r);

    int index = 0, failed = 0;
    for (const auto& [path, file] : pictures) {
        const int cx = (index % cols) * cellW, cy = (index / cols) * cellH;
        // Checkerboard behind the picture so transparent and white parts can be told apart.
        const int sq = std::max(4, o.cell / 16);
        // Tiles at the right and bottom edges are cut to fit: a 200 px cell has 12 px tiles, and
        // the seventeenth starts at 192 and is 8 px wide.
        for (int y = 0; y < o.cell; y += sq)
            for (int x = 0; x < o.cell; x += sq) {
                bool dark = ((x / sq) + (y / sq)) % 2;
                SDL_SetRenderDrawColor(r, dark ? 150 : 200, dark ? 150 : 200, dark ? 160 : 210, 255);
                SDL_Rect q{cx + pad + x, cy + pad + y, std::min(sq, o.cell - x), std::min(sq, o.cell - y)};
                SDL_RenderFillRect(r, &q);
            }
        std::string label2;
        SDL_Surface* img = IMG_Load(file.c_str());
        if (img) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, img);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            // The smaller ratio keeps the whole picture inside the cell: 400x100 in a 200 px cell
            // gives min(0.5, 2) = 0.5, drawn at 200x50. The cap of 4 stops tiny pictures from
            // filling it, so 16x16 becomes 64x64.
            float s = std::min(1.0f * o.cell / img->w, 1.0f * o.cell / img->h);
            s = std::min(s, 4.0f);
            // The floor of 1 keeps very thin pictures visible: 4000x4 at scale 0.05 would
            // otherwise truncate to height 0.
            int w = std::max(1, static_cast<int>(img->w * s)), h = std::max(1, static_cast<int>(img->h * s));
            SDL_Rect dst{cx + pad + (o.cell - w) / 2, cy + pad + (o.cell - h) / 2, w, h};
            SDL_RenderCopy(r, t, nullptr, &dst);
            SDL_DestroyTexture(t);
            label2 = std::to_string(img->w) + "x" + std::to_string(img->h);
            SDL_FreeSurface(img);
        } else {
            // The cell keeps its checkerboard and path label, and the count turns the exit code
            // into 1.
            label2 = "UNREADABLE";
            ++failed;
        }
        const std::string lines[2] = {path, label2};
        for (int l = 0; l < 2; ++l) {
            SDL_Surface* ts = TTF_RenderUTF8_Blended(font, lines[l].c_str(), SDL_Color{255, 246, 229, 255});
            if (!ts) continue;
            SDL_Texture* tt = SDL_CreateTextureFromSurface(r, ts);
            // With 200 px cells the limit is 212, so a 300 px label is drawn from its pixel 88
            // onwards.
            int w = std::min(ts->w, cellW - 4);
            // Long paths keep their end, which names the picture.
            SDL_Rect src{ts->w - w, 0, w, ts->h};
            SDL_Rect dst{cx + (cellW - w) / 2, cy + pad + o.cell + 2 + l * lineH, w, ts->h};
            SDL_RenderCopy(r, tt, &src, &dst);
            SDL_DestroyTexture(tt);
            SDL_FreeSurface(ts);
        }
        ++index;
        if (index % 50 == 0 || index == n) std::fprintf(stderr, "contact-sheet: %d/%d pictures\n", index, n);
    }
    // SDL may hold draw commands in a queue until present, so this has to come before the sheet is
    // saved.
    SDL_RenderPresent(r);
    // The result is kept so that cleanup runs before a failure is reported.
    bool ok = IMG_SavePNG(sheet, o.out.c_str()) == 0;
    // The renderer draws into sheet, so it goes before the surface does.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(sheet);
    TTF_CloseFont(font);
    TTF_Quit();
    if (!ok) return Fail("cannot write " + o.out);
    std::printf("contact-sheet: %d pictures (%d unreadable) -> %s (%dx%d)\n", n, failed, o.out.c_str(),
                cols * cellW, rows * cellH);
    return failed ? 1 : 0;
}
