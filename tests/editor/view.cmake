# After zooming (1.25 by key, then 1.25 by the wheel about a spot 200 px right of the middle, which
# stays put) and dragging the view 200 canvas px left (its first move in the press frame), the end point dropped at canvas (700, 700)
# lands at the level point under it; undo and redo step over the view changes.
file(READ ${WORK}/data/plankfall/levels/level-1.json saved)
expect_number("${saved}" 262.4 level children @endPoint position 0)
expect_number("${saved}" 166.4 level children @endPoint position 1)
