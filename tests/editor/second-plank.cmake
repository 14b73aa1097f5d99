# Level 28's second plank (at (240, 208) level px): its corner dropped at level (420, 260), a
# point inserted on its left edge at level (-100, 200); the first plank stays as it was.
file(READ ${WORK}/assets/Levels/plank28.json saved)
expect_number("${saved}" 1.8 children @plankB components 1 paths 0 2 0)
expect_number("${saved}" 0.52 children @plankB components 1 paths 0 2 1)
expect_number("${saved}" -3.4 children @plankB components 1 paths 0 4 0)
expect_number("${saved}" -0.08 children @plankB components 1 paths 0 4 1)
expect_number("${saved}" 1.52 children @plankA components 1 paths 0 2 0)
string(JSON n LENGTH "${saved}" children 0 components 1 paths 0)
if(NOT n EQUAL 4)
  message(FATAL_ERROR "the first plank has ${n} points, not 4")
endif()
