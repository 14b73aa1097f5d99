// Platform: installs drawing, UI input routing and the frame driver into an App.
//   --headless: a software Renderer of --window size (default 540x960) and the SoftwareDriver;
//   otherwise: an SDL window of that size with its Renderer and the WindowDriver (falls back to
//   headless, with a log line, when no window can be opened).
// Also registers the render and UI component types, installs the EventSystem and lets input
// scripts name widgets as targets.
#pragma once

namespace engine {

class App;

bool InstallPlatform(App& app);

}  // namespace engine
