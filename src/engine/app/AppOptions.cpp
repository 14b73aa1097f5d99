// AppOptions: flag parsing with clear messages for bad values.
#include "engine/app/AppOptions.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace engine {

namespace {
// Turns the command line into one AppOptions value, or into a message and an exit code. Parse
// walks the arguments once from left to right, starting from the defaults in the header, and stops
// at the first one it cannot accept. Numbers go through ParseInt, which enforces the range given
// by each option. Checks that involve several options wait until the walk is over, so the order of
// the options does not affect them. When an option is repeated, the last value wins.
bool ParseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    int64_t v = 0;
    // from_chars skips no spaces and takes no leading plus sign; empty text and numbers too big
    // for int64_t come back as errors in ec.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Comparing p with the end refuses trailing text: "12x" stops at the x and fails. On failure
    // out keeps its old value.
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

// The ranges and defaults in this text are written by hand, so a change to a check in Parse or to
// a default in the header must be repeated here.
std::string AppOptions::HelpText(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "plankfall: swipe to cut the plank, the pieces fall, the lead walks to the end point.\n\n"
           "  --help               show this text\n"
           "  --headless           run without a window (software drawing, no sound device)\n"
           "  --frames N           stop after N frames\n"
           "  --input FILE         play scripted pointer and key events (JSON input script); an event\n"
           "                       may name a widget as its \"target\"; one missing or inactive on its\n"
           "                       frame ends the run with exit code 2\n"
           "  --record FILE        save the pointer and key events of this run as an input script\n"
           "  --screenshot FILE    save the last frame as a PNG\n"
           "  --prefs PATH         preference store file (default: the user's data folder)\n"
           "  --seed N             seed of the random source (default 1)\n"
           "  --scene NAME         scene to load from assets/scenes (default: main)\n"
           "  --level N            play level N (1-30) at once\n"
           "  --expect-win         with --headless --level: exit 1 unless the level is won\n"
           "  --level-file PATH    play the level saved in PATH (by the editor) at once\n"
           "  --edit N|new         open level N (1-30), or a new level, in the level editor\n"
           "  --solver-budget SEC  with --edit: seconds of search per solver run (default 20)\n"
           "  --ui-map             after the run (headless; to the --input script's end, or one frame,\n"
           "                       unless --frames) print every button and toggle as JSON: path,\n"
           "                       canvas-pixel rect, active, interactable\n"
           "  --window WxH         window size in pixels (default 540x960)\n"
           "  --no-banner          hide the bottom banner (full-screen pictures)\n"
           "  --log-events         log every event published on the event bus\n"
           "  --log-file FILE      also append the log to FILE\n"
           "  --until-log TEXT     stop after the frame that logs a line containing TEXT (or at --frames)\n"
           "  --check-assets       load every scene and template, print each content fault; exit 1 if any\n";
}

// Both message and exitCode may be null. On success message is left untouched, so callers tell the
// outcomes apart by the returned optional.
std::optional<AppOptions> AppOptions::Parse(int argc, const char* const* argv, std::string* message,
                                            int* exitCode) {
    AppOptions o;
    const std::string program = argc > 0 ? argv[0] : "plankfall";
    // Returns an empty optional so that a branch can report and leave in one statement.
    auto fail = [&](const std::string& m) -> std::optional<AppOptions> {
        if (message) *message = program + ": " + m + " (see --help)";
        if (exitCode) *exitCode = 2;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, even with leading dashes.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        int64_t n = 0;
        // Help ends parsing at once: arguments after it are not checked, but a bad one before it
        // has already failed.
        if (a == "--help" || a == "-h") {
            if (message) *message = HelpText(program);
            if (exitCode) *exitCode = 0;
            return std::nullopt;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--log-events") {
            o.logEvents = true;
        } else if (a == "--ui-map") {
            o.uiMap = true;
            o.headless = true;
        } else if (a == "--no-banner") {
            o.noBanner = true;
        } else if (a == "--expect-win") {
            o.expectWin = true;
        } else if (a == "--check-assets") {
            o.checkAssets = true;
        } else if (a == "--frames") {
            // Zero is a real limit here, giving a run of no frames; only the default of -1 leaves
            // the choice to App::Run.
            if (!value(v) || !ParseInt(v, 0, 100000000, n))
                return fail("--frames needs a whole number from 0");
            o.frames = n;
        } else if (a == "--seed") {
            // The upper bound is that of int64_t, so the cast to uint64_t below cannot change the
            // value.
            if (!value(v) || !ParseInt(v, 0, INT64_MAX, n)) return fail("--seed needs a whole number from 0");
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--level") {
            if (!value(v) || !ParseInt(v, 1, 30, n)) return fail("--level needs a level number from 1 to 30");
            o.level = static_cast<int>(n);
        } else if (a == "--edit") {
            if (!value(v)) return fail("--edit needs a level number from 1 to 30, or new");
            // Stored as 0, which cannot clash with a typed number because those start at 1.
            if (v == "new")
                o.edit = 0;
            else if (ParseInt(v, 1, 30, n))
                o.edit = static_cast<int>(n);
            else
                return fail("--edit needs a level number from 1 to 30, or new");
        } else if (a == "--solver-budget") {
            if (!value(v) || !ParseInt(v, 1, 3600, n))
                return fail("--solver-budget needs seconds from 1 to 3600");
            o.solverBudget = static_cast<int>(n);
        } else if (a == "--window") {
            int64_t w = 0, h = 0;
            // Stays npos both when the value is missing and when it has no 'x', so one test covers
            // the two cases.
            size_t x = std::string::npos;
            if (value(v)) x = v.find('x');
            // For "540x960" x is 3, giving "540" and "960". "540x960x2" fails because the second
            // part has text left over.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, w) ||
                !ParseInt(v.substr(x + 1), 64, 8192, h))
                return fail("--window needs WIDTHxHEIGHT, e.g. 540x960");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--input" || a == "--record" || a == "--prefs" || a == "--screenshot" ||
                   a == "--scene" || a == "--log-file" || a == "--level-file" || a == "--until-log") {
            // An empty value is refused because App reads an empty string in these fields as the
            // option not being given.
            if (!value(v) || v.empty()) return fail(a + " needs a value");
            if (a == "--input") o.inputFile = v;
            if (a == "--record") o.recordFile = v;
            if (a == "--prefs") o.prefsPath = v;
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--log-file") o.logFile = v;
            if (a == "--until-log") o.untilLog = v;
            if (a == "--level-file") o.levelFile = v;
            // "level-2" passes, while "../main" fails at its first dot. The cast matters because
            // isalnum is undefined for negative char values.
            if (a == "--scene") {
                // A scene is a resource name, never a path.
                for (char c : v)
                    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
                        return fail("--scene takes a scene name (letters, digits, '_' and '-')");
                o.sceneName = v;
            }
        } else {
            // Stray words end up here too, and so does "--frames=10", since names are compared
            // whole and values must be separate arguments.
            return fail("unknown option '" + a + "'");
        }
    }
    // edit is compared with 0 inclusive because 0 means a new level, whereas level uses 0 for not
    // set.
    if (!o.levelFile.empty() && (o.level > 0 || o.edit >= 0))
        return fail("--level-file plays one level: leave out --level and --edit");
    if (o.edit >= 0 && o.level > 0) return fail("--edit and --level do not go together");
    if (exitCode) *exitCode = 0;
    return o;
}

}  // namespace engine
