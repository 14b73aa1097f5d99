// Base helpers: seeded random draws, JSON parsing with error places, command-line flags.
#include <gtest/gtest.h>

#include <set>

#include "base/EnumNames.h"
#include "base/JsonValue.h"
#include "base/Random.h"
#include "engine/app/AppOptions.h"

using engine::AppOptions;

namespace {

TEST(RandomTest, IntegersExcludeTheUpperBoundFloatsIncludeBoth) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(2, 7));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);
    for (int i = 0; i < 2000; ++i) {
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU64(), b.NextU64()) << "a seed fixes every draw";
}

TEST(EnumNamesTest, ReadsNamesAndNumbersAndFallsBackOnAnythingElse) {
    enum class Kind { A, B, C };
    constexpr auto names = MakeEnumNames<Kind>("A", "B", "C");
    for (Kind k : {Kind::A, Kind::B, Kind::C})
        EXPECT_EQ(names.Read(JsonValue(std::string(names.Name(k))), Kind::A), k) << "written names read back";
    EXPECT_EQ(names.Read(JsonValue(2), Kind::A), Kind::C);
    for (const JsonValue& bad : {JsonValue(3), JsonValue(-1), JsonValue("c"), JsonValue(true), JsonValue()})
        EXPECT_EQ(names.Read(bad, Kind::B), Kind::B);
    EXPECT_EQ(names.Name(static_cast<Kind>(7)), "");
}

TEST(JsonTest, ParsesAndDumpsRoundTrip) {
    auto v = ParseJson(R"({"a":[1,2.5,"x",true,null],"b":{"c":-3}})");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["a"][1].AsFloat(), 2.5f);
    EXPECT_EQ((*v)["b"]["c"].AsInt(), -3);
    EXPECT_TRUE((*v)["missing"]["deeper"].IsNull());
    EXPECT_EQ(v->Dump(), R"({"a":[1,2.5,"x",true,null],"b":{"c":-3}})");
    JsonError err;
    EXPECT_FALSE(ParseJson("{\n\n  \"a\": ]", &err));
    EXPECT_EQ(err.message.rfind("line 3, column", 0), 0u) << err.message;
}

TEST(AppOptionsTest, FlagsAndTheirErrors) {
    struct Case {
        std::vector<const char*> args;
        int exitCode;  // -1: parsed
        const char* message;
    };
    const Case cases[] = {
        {{"pf", "--headless", "--frames", "10", "--seed", "9", "--window", "300x400"}, -1, ""},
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
    };
    for (const Case& c : cases) {
        std::string msg;
        int code = -1;
        auto o = AppOptions::Parse(static_cast<int>(c.args.size()), c.args.data(), &msg, &code);
        if (c.exitCode < 0) {
            ASSERT_TRUE(o) << msg;
            EXPECT_TRUE(o->headless);
            EXPECT_EQ(o->frames, 10);
            EXPECT_EQ(o->seed, 9u);
            EXPECT_EQ(o->windowWidth, 300);
        } else {
            EXPECT_FALSE(o);
            EXPECT_EQ(code, c.exitCode);
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
        }
    }
}

}  // namespace
