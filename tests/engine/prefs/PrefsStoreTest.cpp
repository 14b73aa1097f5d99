// Behaviour every preference store backend shares: round trips, overwrites, kinds, defaults.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "PrefsTestUtil.h"
#include "base/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

using engine::PrefsStore;
using Kind = PrefsStore::Kind;

// A backend is any type with an Open() that returns a fresh store. A further store joins the
// shared cases with such a struct and an entry in Backends.
struct MemoryBackend {
    std::unique_ptr<PrefsStore> Open() { return std::make_unique<engine::MemoryPrefsStore>(); }
};
struct SqliteBackend {
    TempDir tmp;
    std::unique_ptr<PrefsStore> Open() {
        return std::make_unique<engine::SqlitePrefsStore>(tmp.Path() / "prefs.sqlite");
    }
};

template <class B>
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store = backend.Open(); }
    // Declared before store, so it is destroyed after it: the SQLite store closes its file before
    // TempDir removes the folder.
    B backend;
    std::unique_ptr<PrefsStore> store;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefsStoreTest, Backends);

TYPED_TEST(PrefsStoreTest, IntegersRoundTrip) {
    // The values include both ends of the 32-bit range. 42, the default passed to GetInt, is not
    // among them, so a read that fell back would fail the comparison.
    for (int32_t v : {0, 1, -1, 30, 1500, INT32_MIN, INT32_MAX}) {
        ASSERT_TRUE(this->store->SetInt("GoldCount", v));
        EXPECT_EQ(this->store->GetKind("GoldCount"), Kind::Int);
        EXPECT_EQ(this->store->GetInt("GoldCount", 42), v);
    }
}

TYPED_TEST(PrefsStoreTest, StringsRoundTrip) {
    // The empty string must read as a stored String, not as Absent, and "0" must not turn into an
    // integer. The explicit length 3 keeps the NUL inside the value; without it the string would
    // end after the "a".
    const std::string values[] = {
        "", "0", "3,2,1,0", "1,0,1,2,0,0", "皮肤列表 1,0", std::string("a\0b", 3), std::string(10000, 'x')};
    for (const std::string& v : values) {
        ASSERT_TRUE(this->store->SetString("StarsList", v));
        EXPECT_EQ(this->store->GetKind("StarsList"), Kind::String);
        EXPECT_EQ(this->store->GetString("StarsList", "default"), v);
    }
}

TYPED_TEST(PrefsStoreTest, AbsentKeyGivesTheDefaultSilently) {
    // Capturing starts before the write, so a line logged by SetInt would fail the case as well.
    LogCapture capture;
    this->store->SetInt("isSound", 0);
    EXPECT_FALSE(this->store->HasKey("isVibrate"));
    EXPECT_FALSE(this->store->HasKey("issound"));  // exact, case-sensitive keys
    EXPECT_EQ(this->store->GetKind("isVibrate"), Kind::Absent);
    EXPECT_EQ(this->store->GetInt("isVibrate", 1), 1);
    EXPECT_EQ(this->store->GetString("SkinsList", "2,0,0,0,0,0"), "2,0,0,0,0,0");
    EXPECT_TRUE(capture.Lines().empty());
}

TYPED_TEST(PrefsStoreTest, OverwriteReplacesValueAndKind) {
    // The fixture is a template base, so its members are found only through this->; the reference
    // saves repeating that.
    auto& s = *this->store;
    s.SetInt("k", 1);
    s.SetInt("k", 2);
    EXPECT_EQ(s.GetInt("k"), 2);
    s.SetString("k", "two");
    EXPECT_EQ(s.GetKind("k"), Kind::String);
    EXPECT_EQ(s.GetString("k"), "two");
    s.SetInt("k", 3);
    EXPECT_EQ(s.GetKind("k"), Kind::Int);
    EXPECT_EQ(s.GetInt("k"), 3);
    // A write to another key must leave "k" alone.
    s.SetInt("other", 9);
    EXPECT_EQ(s.GetInt("k"), 3);
}

TYPED_TEST(PrefsStoreTest, WrongKindGivesTheDefaultAndLogs) {
    auto& s = *this->store;
    s.SetString("NowLevel", "12");  // text that looks like a number is still text
    s.SetInt("SkinsList", 5);
    LogCapture capture;
    QuietLog quiet;
    EXPECT_EQ(s.GetInt("NowLevel", 1), 1);
    EXPECT_EQ(s.GetString("SkinsList", "2,0,0,0,0,0"), "2,0,0,0,0,0");
    // One line per wrong-kind read. This is an ASSERT because the next line indexes the first
    // entry.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("\"NowLevel\""));
    EXPECT_TRUE(capture.Contains("\"SkinsList\""));
    // The damaged value is left as it was; only the read falls back.
    EXPECT_EQ(s.GetString("NowLevel"), "12");
}

}  // namespace
