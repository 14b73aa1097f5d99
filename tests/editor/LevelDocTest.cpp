// Edits on a level: what they write, undo and redo back to the exact text, and the limits.
#include <gtest/gtest.h>

#include "editor/LevelDoc.h"

namespace {

using editor::LevelDoc;
using editor::PieceKind;

// Drives LevelDoc through its editing calls and checks the JSON, the saved text and the messages
// that come back. An edit returns an empty string when it is done and the reason when it is
// refused; an accepted one raises the revision and can be undone. The tests look a child up again
// after an edit instead of keeping an older pointer. Later tests load a shipped level, send a
// level and its plank through one bundle text, and measure the pieces of the palette.
TEST(LevelDoc, NewLevelHasTheMarkersAndOneGround) {
    LevelDoc doc = LevelDoc::NewLevel();
    for (const char* m : {"tipLine", "scissor", "leadPoint", "plankPoint", "endPoint"})
        EXPECT_TRUE(doc.FindChild(m)) << m;
    EXPECT_EQ(doc.PieceNames(), std::vector<std::string>{"ground1"});
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.TuningFixed());
    // The end point stays the last child, where the loader's content check expects the generator's order.
    EXPECT_EQ(doc.Level()["children"].back()["name"], "endPoint");
}

TEST(LevelDoc, EditsUndoAndRedoToTheExactText) {
    LevelDoc doc = LevelDoc::NewLevel();
    // Undo is judged on the saved text, so key order and number format have to come back as well
    // as the values.
    const std::string t0 = doc.LevelText();
    std::string added;
    ASSERT_EQ(doc.AddPiece(PieceKind::Ledge, 100, 200, &added), "");
    EXPECT_EQ(doc.Level()["children"].back()["name"], "endPoint");
    // MovePiece takes an offset, not a target: 100 + 12.345 is stored as 112.35, rounded to two
    // decimals, and 200 - 5 gives 195.
    ASSERT_EQ(doc.MovePiece(added, 12.345, -5), "");
    const editor::Json* ledge = doc.FindChild(added);
    ASSERT_TRUE(ledge);
    EXPECT_DOUBLE_EQ((*ledge)["position"][0].get<double>(), 112.35);
    EXPECT_DOUBLE_EQ((*ledge)["position"][1].get<double>(), 195.0);
    ASSERT_EQ(doc.ResizePiece("ground1", 500, 800), "");
    const editor::Json* g = doc.FindChild("ground1");
    EXPECT_EQ((*g)["components"][0]["size"], editor::Json::array({500.0, 800.0}));
    // The grass strip keeps to the top edge: 100 px lower when the body is 200 px shorter.
    EXPECT_DOUBLE_EQ((*g)["children"][0]["position"][1].get<double>(), 352.0);
    // Angles wrap at a full turn: 370 - 360 = 10.
    ASSERT_EQ(doc.RotatePiece(added, 370), "");
    EXPECT_DOUBLE_EQ((*doc.FindChild(added))["rotation"].get<double>(), 10.0);
    ASSERT_EQ(doc.SetEnd(300, 50), "");
    // Taken after five edits (add, move, resize, rotate, end point). The deletion that follows is
    // the sixth.
    const std::string t5 = doc.LevelText();
    ASSERT_EQ(doc.DeletePiece(added), "");
    EXPECT_EQ(doc.FindChild(added), nullptr);

    // Six undos take back the six edits and the seventh finds nothing. Five redos then stop just
    // short of the deletion, which is the state saved in t5.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.LevelText(), t0);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.LevelText(), t5);
    // A new edit after an undo drops what could have been redone.
    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(doc.SetLead(-300, 40, true), "");
    EXPECT_FALSE(doc.CanRedo());
}

TEST(LevelDoc, CutGapSplitsTheGround) {
    LevelDoc doc = LevelDoc::NewLevel();  // ground1 spans -540..540
    // The numbers are the gap's left and right edges. What is left is -540..-100, 440 wide with
    // its centre at -320, and 140..540, 400 wide with its centre at 340.
    ASSERT_EQ(doc.CutGap("ground1", -100, 140), "");
    EXPECT_EQ(doc.PieceNames(), (std::vector<std::string>{"ground1", "ground2"}));
    const editor::Json& a = *doc.FindChild("ground1");
    const editor::Json& b = *doc.FindChild("ground2");
    EXPECT_DOUBLE_EQ(a["position"][0].get<double>(), -320.0);
    EXPECT_DOUBLE_EQ(a["components"][0]["size"][0].get<double>(), 440.0);
    EXPECT_DOUBLE_EQ(b["position"][0].get<double>(), 340.0);
    // The child strip of the new piece is cut to the width of its body, not copied at the old
    // 1080.
    EXPECT_DOUBLE_EQ(b["children"][0]["components"][0]["size"][0].get<double>(), 400.0);
    // ground1 now ends at -100, so a gap from -600 to 0 sticks out on both sides.
    EXPECT_EQ(doc.CutGap("ground1", -600, 0),
              "the gap must lie inside the piece and leave 10 px on each side");
}

TEST(LevelDoc, RefusedEdits) {
    LevelDoc doc = LevelDoc::NewLevel();
    const int rev = doc.Revision();
    EXPECT_EQ(doc.MovePiece("nothing", 1, 1), "no piece named nothing");
    // leadPoint is a child of the level but not a piece, so it gets the same answer as a name that
    // does not exist.
    EXPECT_EQ(doc.MovePiece("leadPoint", 1, 1), "no piece named leadPoint");
    EXPECT_EQ(doc.DeletePiece("endPoint"), "endPoint belongs to every level and cannot be deleted");
    EXPECT_EQ(doc.ResizePiece("ground1", 0, 100), "a piece is 10 to 4000 px on each side");
    // The one edit here that is accepted. It uses up the level's single special plank, which is
    // why Platform16 is refused next.
    EXPECT_EQ(doc.AddPiece(PieceKind::Lift11, 0, 0), "");
    EXPECT_EQ(doc.AddPiece(PieceKind::Platform16, 0, 0), "a level has at most one special plank");
    EXPECT_EQ(doc.SetTuning({0, 0.5, 10}), "the budget is 1 to 9 slices");
    // Seven calls, one accepted: a refused edit must leave the revision alone.
    EXPECT_EQ(doc.Revision(), rev + 1);
}

TEST(LevelDoc, ShippedTuningIsShownNotChanged) {
    std::string error;
    // The path is relative, so the test has to run from the folder that holds assets.
    auto doc = LevelDoc::LoadShipped("assets/Levels", 16, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->GetTuning(), (editor::Tuning{3, 1.0, 10.0}));
    EXPECT_EQ(doc->SetTuning({4, 1.0, 10.0}), "the tuning of the shipped levels is fixed (level 16)");
    EXPECT_FALSE(LevelDoc::LoadShipped("assets/Levels", 31, &error));
}

TEST(LevelDoc, LevelFileRoundTripAndBadFiles) {
    LevelDoc doc = LevelDoc::NewLevel();
    // 0.25 and 12.5 are exact in binary, so the tuning read back can be compared for equality.
    ASSERT_EQ(doc.SetTuning({2, 0.25, 12.5}), "");
    ASSERT_EQ(doc.AddPiece(PieceKind::Platform16, -100, -100), "");
    std::string error;
    auto back = LevelDoc::FromBundleText(doc.BundleText(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->BundleText(), doc.BundleText());
    EXPECT_EQ(back->GetTuning(), (editor::Tuning{2, 0.25, 12.5}));
    // Deleting the platform takes its end trigger along.
    ASSERT_EQ(back->DeletePiece("platform16"), "");
    EXPECT_EQ(back->FindChild("endSpecial"), nullptr);

    // Each text gets one check further than the one before: wrong top level, no slice count, a
    // negative interval, and then good tuning with an empty plank.
    const std::pair<const char*, const char*> bad[] = {
        {"[1]", "a level file holds the objects \"level\" and \"plank\""},
        {"{\"level\": {}, \"plank\": {}}", "\"sliceCount\" must be a whole number from 1 to 9"},
        {"{\"sliceCount\": 3, \"leadInterval\": -1, \"plankForce\": 10, \"level\": {}, \"plank\": {}}",
         "\"leadInterval\" must be from 0 to 10 seconds"},
        {"{\"sliceCount\": 3, \"leadInterval\": 0.5, \"plankForce\": 10, \"level\": {}, \"plank\": {}}",
         "plank: the plank has no outline"},
    };
    for (auto [text, why] : bad) {
        EXPECT_FALSE(LevelDoc::FromBundleText(text, &error)) << text;
        EXPECT_EQ(error, why);
    }
}

// The palette's pieces come at the generator's sizes (its design units blown up 1.6 times), and
// ground reaches the screen's bottom edge whatever the height of its surface.
TEST(LevelDoc, PalettePiecesHaveTheLevelsProportions) {
    struct Case {
        PieceKind kind;
        // Since 0 means not checked, a piece whose bottom edge really belongs at 0 cannot be
        // tested through this field.
        double w, h, bottom;  // collider size; bottom edge (0: not checked)
    };
    // For ground the y given to AddPiece is the surface: with the top at 200 and a height of 1160
    // the bottom is at 200 - 1160 = -960, and the centre at -380.
    const Case cases[] = {{PieceKind::Ground, 320, 1160, -960}, {PieceKind::Boardwalk, 320, 1160, -960},
                          {PieceKind::Wall, 48, 256, 0},        {PieceKind::Ledge, 240, 48, 0},
                          {PieceKind::Block, 160, 160, 0},      {PieceKind::Crate, 160, 160, 0},
                          {PieceKind::Lift11, 76.8, 80, 0},     {PieceKind::Platform16, 416, 80, 0}};
    for (const Case& c : cases) {
        // A new level for each case, because Lift11 and Platform16 could not both be added to the
        // same one.
        LevelDoc doc = LevelDoc::NewLevel();
        std::string added;
        ASSERT_EQ(doc.AddPiece(c.kind, 40, 200, &added), "");
        const editor::Json& p = *doc.FindChild(added);
        editor::Json box;
        // The collider is found by its type, as its place in the list may differ between pieces;
        // if there were several, the last would be taken.
        for (const editor::Json& k : p["components"])
            if (k["type"] == "BoxCollider2D") box = k;
        EXPECT_DOUBLE_EQ(box["size"][0].get<double>(), c.w) << added;
        EXPECT_DOUBLE_EQ(box["size"][1].get<double>(), c.h) << added;
        if (c.bottom != 0) {
            EXPECT_DOUBLE_EQ(p["position"][1].get<double>() - c.h / 2, c.bottom) << added;
        }
        // The platform brings its own end trigger, which has to follow the place where the
        // platform was put: 160 px to the right of x = 40.
        if (c.kind == PieceKind::Platform16) {
            EXPECT_DOUBLE_EQ((*doc.FindChild("endSpecial"))["position"][0].get<double>(), 40 + 160);
        }
    }
}

}  // namespace
