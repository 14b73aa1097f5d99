// App: owns the scene and its services and runs the frame loop, in a window or headless.
// The program installs the services and component types it needs, loads a scene and calls Run.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/FrameDriver.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace engine {

class App {
public:
    explicit App(AppOptions options);
    ~App();

    Scene& GetScene() { return *scene; }
    const AppOptions& GetOptions() const { return options; }
    Resources& GetResources() { return *resources; }
    Input& GetInput() { return *input; }

    void SetDriver(std::unique_ptr<FrameDriver> d) { driver = std::move(d); }
    FrameDriver& GetDriver() { return *driver; }
    // Reads the --input script; false (message logged) when it is broken.
    bool LoadInputScript();
    // Loads the scene of the options into the running scene; false (message logged) on failure.
    bool LoadScene();

    // One frame with the driver, the script and the recorder.
    bool StepFrame();
    // Frames until quit, the frame limit or RequestStop; answers the exit status.
    int Run(int64_t defaultFrames = -1);
    void RequestStop(int exitCode = 0) {
        stopRequested = true;
        stopCode = exitCode;
    }
    // Runs after every frame (the frame index just finished).
    void AddFrameObserver(std::function<void(int64_t)> f) { observers.push_back(std::move(f)); }
    int64_t GetFramesRun() const { return framesRun; }
    bool SaveRecording() const;

private:
    AppOptions options;
    std::unique_ptr<Scene> scene;
    Resources* resources = nullptr;
    Input* input = nullptr;
    std::unique_ptr<FrameDriver> driver;
    std::optional<InputScript> script;
    InputRecorder recorder;
    std::vector<std::function<void(int64_t)>> observers;
    int64_t framesRun = 0;
    double wallStart = 0;  // wall clock at the first window frame
    bool wallStarted = false;
    bool simulatesClock = false;  // this app set RealClock to its simulated time
    bool stopRequested = false;
    int stopCode = 0;
};

}  // namespace engine
