# ground1 (1080 x 960 about (0, -480)) resized by its corner handle dropped at level (400, 60),
# turned by its knob, the turn undone alone, then turned 15 degrees by the button: the saved piece
# is 800 x 1080 (its grass strip on the new top edge) and turned by the button only.
file(READ ${WORK}/data/plankfall/levels/level-1.json saved)
expect_number("${saved}" 800 level children @ground1 components 0 size 0)
expect_number("${saved}" 1080 level children @ground1 components 0 size 1)
expect_number("${saved}" 492 level children @ground1 children 0 position 1)
expect_number("${saved}" -15 level children @ground1 rotation)
