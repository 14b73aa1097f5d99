// Base helpers: seeded random draws, JSON parsing with error places, command-line flags.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "base/EnumNames.h"
#include "base/JsonValue.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/TextFile.h"
#include "engine/app/AppOptions.h"
#include "engine/scene/Scene.h"

using engine::AppOptions;

namespace {

// Exercises the base helpers through their public calls, from fixed inputs to exact expected
// results: random draws, enum names, JSON text, the log, bounded file reads and flag parsing. The
// log tests share process-wide state, namely the file sink and the quiet flag, so they set both at
// the start and put them back before they finish. A LogCapture collects lines as they are logged,
// while the file sink shows what is left after repeats have been folded, and the two are compared
// on purpose. Tests that need a file write it to the test temp folder and remove it afterwards.
TEST(RandomTest, IntegersExcludeTheUpperBoundFloatsIncludeBoth) {
    Random r(42);
    std::set<int> seen;
    // With 2000 draws over five possible values, missing one by chance is practically impossible,
    // and the fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(2, 7));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6}));
    // An empty range has nothing to draw from and yields its lower bound. A range of width one, as
    // in the next check, has a single possible result.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);
    for (int i = 0; i < 2000; ++i) {
        // The float arguments pick the other overload, whose upper bound may be returned, hence
        // the LE check below instead of LT.
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU64(), b.NextU64()) << "a seed fixes every draw";
}

// Names belong to enumerators by position, so "A" is 0 and "C" is 2. Reading accepts either the
// exact name or that number.
TEST(EnumNamesTest, ReadsNamesAndNumbersAndFallsBackOnAnythingElse) {
    enum class Kind { A, B, C };
    constexpr auto names = MakeEnumNames<Kind>("A", "B", "C");
    for (Kind k : {Kind::A, Kind::B, Kind::C})
        EXPECT_EQ(names.Read(JsonValue(std::string(names.Name(k))), Kind::A), k) << "written names read back";
    // A number is taken as an index into the names, so 2 is the third one.
    EXPECT_EQ(names.Read(JsonValue(2), Kind::A), Kind::C);
    // The bad values cover one past the last index, a negative index, a name in the wrong case, a
    // bool and null. The fallback here is B, not the zero value A, so a result that was merely
    // zero-initialised could not pass for it.
    for (const JsonValue& bad : {JsonValue(3), JsonValue(-1), JsonValue("c"), JsonValue(true), JsonValue()})
        EXPECT_EQ(names.Read(bad, Kind::B), Kind::B);
    // A value outside the names gives an empty name instead of reading past the table.
    EXPECT_EQ(names.Name(static_cast<Kind>(7)), "");
}

TEST(JsonTest, ParsesAndDumpsRoundTrip) {
    auto v = ParseJson(R"({"a":[1,2.5,"x",true,null],"b":{"c":-3}})");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["a"][1].AsFloat(), 2.5f);
    EXPECT_EQ((*v)["b"]["c"].AsInt(), -3);
    // Looking up a missing key gives a null value that can itself be indexed, so callers can chain
    // lookups without checking each step.
    EXPECT_TRUE((*v)["missing"]["deeper"].IsNull());
    EXPECT_EQ(v->Dump(), R"({"a":[1,2.5,"x",true,null],"b":{"c":-3}})");
    JsonError err;
    EXPECT_FALSE(ParseJson("{\n\n  \"a\": ]", &err));
    EXPECT_EQ(err.message.rfind("line 3, column", 0), 0u) << err.message;
}

TEST(JsonTest, NestingIsBoundedAndDeepTreesDieWithoutRecursion) {
    // Gives balanced brackets: nested(2) is "[[]]", an array two levels deep.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit itself is still accepted and one level more is refused, which pins the bound
    // exactly.
    EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth)));
    JsonError err;
    EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth + 1), &err));
    EXPECT_EQ(err.message, "nested deeper than 256 levels");
    // None of these brackets is closed, yet the message is about depth: the parser gives up at the
    // limit, long before it reaches the end of the text.
    EXPECT_FALSE(ParseJson(std::string(500000, '['), &err));
    EXPECT_EQ(err.message, "nested deeper than 256 levels");
    // Built by hand, far deeper than any call stack would take recursively.
    JsonValue deep;
    // Arrays and objects alternate so that both kinds of container are torn down. Each pass moves
    // the tree so far into a new outer value; copying it instead would make the loop quadratic.
    for (int i = 0; i < 1000000; ++i) {
        JsonValue outer = (i % 2) ? JsonValue::MakeArray() : JsonValue::MakeObject();
        if (i % 2)
            outer.Push(std::move(deep));
        else
            outer.Set("k", std::move(deep));
        deep = std::move(outer);
    }
    // The last pass has i = 999999, which is odd, so the outermost value is an array holding one
    // element. The harder part of the test comes after this line, when deep goes out of scope and
    // a million levels must be freed without one call per level.
    EXPECT_EQ(deep.Size(), 1u);
}

// The file sink shows what a reader of the log sees.
TEST(LogTest, RepeatedLinesAreWrittenOnceThenCounted) {
    const std::string file = testing::TempDir() + "pf-log-repeats.txt";
    // Removes what an earlier run may have left, since the whole file content is compared below.
    std::remove(file.c_str());
    ASSERT_TRUE(Log::SetFile(file));
    Log::SetQuiet(true);
    LogCapture capture;
    // The first line is logged 215 times, and the second at i = 0, 100 and 200. One of each is
    // written at once, which leaves 214 and 2 held back.
    for (int i = 0; i < 215; ++i) {
        Log::Error("prefs: writing \"GoldCount\" failed: database or disk is full");
        if (i % 100 == 0) Log::Error("prefs: writing \"NowLevel\" failed: database or disk is full");
    }
    // A different line in between does not bring out the held counts: in the file it stands before
    // them.
    Log::Info("a line of its own");
    Log::FlushRepeats();
    Log::FlushRepeats();  // nothing new held back: writes nothing
    // The flush wrote the count but did not forget the line. This occurrence is therefore held
    // back as a repeat and appears as "repeated 1 time", not as a fresh line.
    Log::Error("prefs: writing \"GoldCount\" failed: database or disk is full");
    Log::FlushRepeats();
    Log::SetFile("");
    Log::SetQuiet(false);
    // The sum is 215 and 3 errors, the info line and the late error. The count lines are not part
    // of it, as they reach the file but not the capture.
    EXPECT_EQ(capture.Lines().size(), 215u + 3u + 1u + 1u) << "captures see every line";
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "[error] prefs: writing \"GoldCount\" failed: database or disk is full",
            "[error] prefs: writing \"NowLevel\" failed: database or disk is full",
            "[info] a line of its own",
            "[error] prefs: writing \"GoldCount\" failed: database or disk is full … repeated 214 times",
            "[error] prefs: writing \"NowLevel\" failed: database or disk is full … repeated 2 times",
            "[error] prefs: writing \"GoldCount\" failed: database or disk is full … repeated 1 time",
        }));
    std::remove(file.c_str());
}

// A burst's count follows at the end of the first frame without a repeat; a line repeated frame
// after frame gets one count when it stops, not one per frame.
TEST(LogTest, RepeatCountsFollowAtTheEndOfTheFrameTheRepeatsStop) {
    const std::string file = testing::TempDir() + "pf-log-frame-repeats.txt";
    std::remove(file.c_str());
    ASSERT_TRUE(Log::SetFile(file));
    Log::SetQuiet(true);
    // Reads the file afresh on each call while the sink is still open, so a written line has to be
    // on disk by the time the logging call or the frame returns.
    auto lines = [&] {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    };
    // Holds the line as it appears in the file. The prefix "[error] " is 8 characters long, and
    // substr(8) strips it because Log::Error adds it again.
    const std::string a = "[error] prefs: writing \"GoldCount\" failed: disk I/O error";
    const std::string b = "[error] prefs: writing \"NowLevel\" failed: disk I/O error";
    engine::Scene scene;
    // Three frames of 70 make 210 lines: one is written and 209 are held back. No count appears
    // yet, since the line was repeated in each of these frames.
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 70; ++i) Log::Error(a.substr(8));
        scene.Frame(1.0f / 60);
    }
    // One of the five is written and four are held back. This is also the first frame without a,
    // so the count of a is due at its end, while b was repeated and has to wait for the next
    // frame.
    for (int i = 0; i < 5; ++i) Log::Error(b.substr(8));
    scene.Frame(1.0f / 60);
    EXPECT_EQ(lines(), (std::vector<std::string>{a, b, a + " … repeated 209 times"}));
    scene.Frame(1.0f / 60);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{a, b, a + " … repeated 209 times", b + " … repeated 4 times"}));
    Log::Error(a.substr(8));  // counted again, written at the end of the run
    Log::FlushRepeats();
    EXPECT_EQ(lines().back(), a + " … repeated 1 time");
    Log::SetFile("");
    Log::SetQuiet(false);
    std::remove(file.c_str());
}

// The limit counts characters while the note counts bytes. With a limit of 2, "äöü" keeps two
// characters of two bytes each in UTF-8 and reports the 2 bytes of the third.
TEST(LogTest, ValuesAndLinesAreClipped) {
    EXPECT_EQ(Log::Clip("short"), "short");
    const std::string value(4 << 20, '1');
    const std::string clipped = Log::Clip(value);
    EXPECT_EQ(clipped, std::string(200, '1') + "…(" + std::to_string(value.size() - 200) + " more bytes)");
    // Cut between characters, never inside one.
    EXPECT_EQ(Log::Clip("äöü", 2), "äö…(2 more bytes)");
    LogCapture capture;
    Log::SetQuiet(true);
    Log::Error("list " + value);
    Log::SetQuiet(false);
    ASSERT_EQ(capture.Lines().size(), 1u);
    // The 40 leaves room for what is added around the clipped text, so the check bounds the line
    // without fixing its exact wording.
    EXPECT_LT(capture.Lines()[0].text.size(), Log::kMaxLine + 40);
}

TEST(TextFileTest, ReadsAreBounded) {
    std::string text, error;
    // This device never reaches an end, so the call returns only if the limit is enforced while
    // reading and not from a file size asked beforehand.
    EXPECT_FALSE(TextFile::Read("/dev/zero", text, &error, 1 << 20));
    EXPECT_EQ(error, "/dev/zero: larger than 1 MB; not read");
    EXPECT_TRUE(text.empty());
    const std::string file = testing::TempDir() + "pf-textfile.txt";
    {
        // Binary mode keeps the newline a single byte, which makes the file exactly 5 bytes. The
        // two size checks below depend on that.
        FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("ab\ncd", f);
        std::fclose(f);
    }
    // The limit is inclusive: 5 bytes pass with a limit of 5 and fail with 4.
    EXPECT_TRUE(TextFile::Read(file, text, &error, 5));
    EXPECT_EQ(text, "ab\ncd");
    EXPECT_FALSE(TextFile::Read(file, text, &error, 4));
    FILE* in = std::fopen(file.c_str(), "rb");
    bool tooLong = false;
    // The newline counts neither toward the limit nor as part of the text, so "ab" fits a limit of
    // 2.
    EXPECT_TRUE(TextFile::ReadLine(in, text, tooLong, 2));
    EXPECT_EQ(text, "ab");
    // The last line has no newline at its end and is still delivered.
    EXPECT_TRUE(TextFile::ReadLine(in, text, tooLong, 2));
    EXPECT_EQ(text, "cd");
    // False has two meanings, told apart by tooLong: here it stays false because the file has
    // ended, while the endless line below sets it.
    EXPECT_FALSE(TextFile::ReadLine(in, text, tooLong, 2));
    EXPECT_FALSE(tooLong);
    std::fclose(in);
    in = std::fopen("/dev/zero", "rb");
    EXPECT_FALSE(TextFile::ReadLine(in, text, tooLong, 1 << 16));
    EXPECT_TRUE(tooLong);
    std::fclose(in);
    std::remove(file.c_str());
}

TEST(AppOptionsTest, FlagsAndTheirErrors) {
    struct Case {
        std::vector<const char*> args;
        int exitCode;  // -1: parsed
        const char* message;
    };
    const Case cases[] = {
        {{"pf", "--headless", "--frames", "10", "--seed", "9", "--window", "300x400", "--until-log", "won"},
         -1,
         ""},
        {{"pf", "--help"}, 0, "usage:"},
        {{"pf", "--frames"}, 2, "--frames"},
        {{"pf", "--frames", "-4"}, 2, "--frames"},
        {{"pf", "--level", "31"}, 2, "--level"},
        {{"pf", "--window", "big"}, 2, "--window"},
        {{"pf", "--scene", "../../etc"}, 2, "--scene"},
        {{"pf", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"pf", "--edit", "31"}, 2, "--edit needs"},
        {{"pf", "--edit", "old"}, 2, "--edit needs"},
        {{"pf", "--edit", "new", "--level", "2"}, 2, "--edit and --level do not go together"},
        {{"pf", "--level-file", "a.json", "--edit", "3"}, 2, "--level-file plays one level"},
        {{"pf", "--level-file"}, 2, "--level-file needs a value"},
        {{"pf", "--solver-budget", "0"}, 2, "--solver-budget"},
        {{"pf", "--until-log", ""}, 2, "--until-log needs a value"},
    };
    // The code starts at -1, the table's mark for "parsed", so a refusal that forgot to set an
    // exit code would fail the comparison.
    for (const Case& c : cases) {
        std::string msg;
        int code = -1;
        auto o = AppOptions::Parse(static_cast<int>(c.args.size()), c.args.data(), &msg, &code);
        // A single row parses, and its values are checked here as literals. Another row with -1
        // would have to carry the same flags.
        if (c.exitCode < 0) {
            ASSERT_TRUE(o) << msg;
            EXPECT_TRUE(o->headless);
            EXPECT_EQ(o->frames, 10);
            EXPECT_EQ(o->seed, 9u);
            EXPECT_EQ(o->windowWidth, 300);
            EXPECT_EQ(o->untilLog, "won");
        } else {
            EXPECT_FALSE(o);
            EXPECT_EQ(code, c.exitCode);
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        }
    }
}

}  // namespace
