// Plank edits that would make a shape the slicer cannot cut are refused, each with its reason.
#include <gtest/gtest.h>

#include "editor/LevelDoc.h"
#include "editor/PlankShape.h"

namespace {

using editor::Ring;

Ring Square(double cx, double cy, double r) {
    return {{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}};
}

TEST(PlankShape, ReasonsForBadShapes) {
    const Ring outline = Square(0, 0, 2);
    struct Case {
        const char* what;
        std::vector<Ring> paths;
        std::string reason;
    };
    const Case cases[] = {
        {"valid, two holes", {outline, Square(-1, 0, 0.4), Square(1, 0, 0.4)}, ""},
        {"bow tie", {{{-2, -2}, {2, 2}, {2, -2}, {-2, 2}}}, "the outline crosses itself"},
        {"two points", {{{0, 0}, {1, 0}}}, "the outline needs at least 3 points"},
        {"repeated point", {{{0, 0}, {1, 0}, {1, 1}, {1, 0}}}, "the outline crosses itself"},
        {"flat", {{{0, 0}, {1, 0}, {2, 0}}}, "the outline has no area"},
        {"hole outside", {outline, Square(5, 0, 0.5)}, "hole 1 lies outside the outline"},
        {"hole across the edge", {outline, Square(2, 0, 0.5)}, "hole 1 crosses the outline"},
        {"hole touching the edge", {outline, {{0, 0}, {2, 0}, {0, 1}}}, "hole 1 crosses the outline"},
        {"holes crossing", {outline, Square(-0.3, 0, 0.5), Square(0.3, 0.2, 0.5)}, "holes 1 and 2 cross"},
        {"hole in a hole",
         {outline, Square(0, 0, 1), Square(0, 0, 0.3)},
         "holes 1 and 2 lie one inside the other"},
        {"hole crossing itself", {outline, {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}}, "hole 1 crosses itself"},
    };
    for (const Case& c : cases) EXPECT_EQ(editor::CheckPlankShape(c.paths), c.reason) << c.what;
}

// Through the document: the refused edit says why and leaves the plank and the undo list alone.
TEST(PlankShape, RefusedEditsChangeNothing) {
    editor::LevelDoc doc = editor::LevelDoc::NewLevel();
    const std::string before = doc.PlankText();
    const int rev = doc.Revision();
    // The new plank is a 3 x 0.3 bar: pulling a corner across the far side makes a bow tie.
    EXPECT_EQ(doc.MovePlankPoint(0, 0, {2.0, 0.0}), "the outline crosses itself");
    EXPECT_EQ(doc.AddHole(Square(4, 0, 0.1)), "hole 1 lies outside the outline");
    EXPECT_EQ(doc.AddHole(Square(1.5, 0, 0.1)), "hole 1 crosses the outline");
    EXPECT_EQ(doc.AddHole(Square(0, 0, 0.1)), "");
    EXPECT_EQ(doc.AddHole(Square(0.05, 0, 0.1)), "holes 1 and 2 cross");
    // Cutting a corner off would run the outline through the hole.
    EXPECT_EQ(doc.DeletePlankPoint(0, 0), "hole 1 crosses the outline");
    EXPECT_EQ(doc.RemoveHole(1), "");
    EXPECT_EQ(doc.DeletePlankPoint(0, 0), "");
    EXPECT_EQ(doc.DeletePlankPoint(0, 0), "the outline needs at least 3 points");
    EXPECT_EQ(doc.Revision(), rev + 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.PlankText(), before);
}

}  // namespace
