// Registration of the demo scene's component types.
#pragma once

// SliceDemoController and BackgroundManager. Safe to call more than once.
void RegisterDemoComponents();
