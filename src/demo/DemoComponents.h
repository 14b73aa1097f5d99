// Registration of the demo scene's component types.
#pragma once

// SliceDemoController. Safe to call more than once.
void RegisterDemoComponents();
