// App: frame loop with fixed, recorded or wall-clock frame times, scripted input and recording.
#include "engine/app/App.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "base/Log.h"
#include "engine/scene/RealClock.h"

namespace engine {

App::App(AppOptions o) : options(std::move(o)), scene(std::make_unique<Scene>()) {
    scene->random.Seed(options.seed);
    scene->time.deltaTime = options.frameTime;
    resources = scene->AddService(std::make_unique<Resources>(Resources::DefaultRoots()));
    input = scene->AddService(std::make_unique<Input>());
    driver = std::make_unique<HeadlessDriver>();
}

App::~App() {
    // Objects go before the services they use; the scene's own destructor keeps that order.
    scene.reset();
    if (simulatesClock) RealClock::UseWallClock();
}

bool App::LoadInputScript() {
    if (options.inputFile.empty()) return true;
    std::string error;
    script = InputScript::Load(options.inputFile, &error);
    if (!script) {
        Log::Error("input script: " + error);
        return false;
    }
    return true;
}

bool App::LoadScene() {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    if (!resources->LoadScene(options.sceneName, roots, &error)) {
        Log::Error("cannot load scene: " + error);
        return false;
    }
    scene->AddRoots(std::move(roots));
    return true;
}

bool App::StepFrame() {
    const int64_t frame = framesRun;
    if (!driver->BeginFrame(*scene, *input)) return false;
    if (script) {
        std::string error;
        if (!script->Feed(*input, frame, locator, &error)) {
            Log::Error("input script: " + error);
            RequestStop(2);
            return false;
        }
    }
    float dt = options.frameTime;
    if (driver->UsesRealTime() && !script) {
        // The window steps by the wall clock; the recording keeps each step for the replay. A window
        // playing a script steps as headless does, so a replay there is the same run.
        const double now = RealClock::WallSeconds();
        if (!wallStarted) wallStart = now;
        wallStarted = true;
        dt = static_cast<float>(std::clamp(now - wallStart - scene->time.realTime, 0.001, 0.1));
        scene->time.realTime = now - wallStart;
    } else {
        // Headless (or scripted): the script's recorded steps (a window run's), else the fixed step; "real"
        // time is their sum, so the run depends on its input alone.
        if (script) dt = script->GetFrameTime(frame, dt);
        scene->time.realTime += dt;
        RealClock::SetSimulated(scene->time.realTime);
        simulatesClock = true;
    }
    scene->Frame(dt);
    if (!options.recordFile.empty()) {
        recorder.RecordFrameTime(dt);
        for (const auto& e : input->GetFrameEvents()) recorder.Record(frame, e);
    }
    driver->EndFrame(*scene);
    ++framesRun;
    for (auto& f : observers) f(frame);
    return true;
}

bool App::SaveRecording() const {
    if (options.recordFile.empty()) return true;
    std::ofstream out(options.recordFile, std::ios::trunc);
    if (!out) {
        Log::Error("cannot write the recording to " + options.recordFile);
        return false;
    }
    out << recorder.GetScript().ToJson().Dump() << "\n";
    return static_cast<bool>(out);
}

int App::Run(int64_t defaultFrames) {
    int64_t limit = options.frames >= 0 ? options.frames : defaultFrames;
    // Runs that wait on something outside the frame clock (the editor's solver) end when it says so.
    std::optional<LogCapture> watch;
    if (!options.untilLog.empty()) watch.emplace();
    while (!stopRequested && (limit < 0 || framesRun < limit)) {
        if (!StepFrame()) break;
        if (watch) {
            if (watch->Contains(options.untilLog)) break;
            watch->Clear();
        }
    }
    if (!options.screenshot.empty() && !driver->SaveScreenshot(*scene, options.screenshot)) {
        Log::Error("cannot save the screenshot to " + options.screenshot);
        if (stopCode == 0) stopCode = 1;
    }
    if (!SaveRecording() && stopCode == 0) stopCode = 1;
    Log::FlushRepeats();  // the counts of lines held back during the run
    return stopCode;
}

}  // namespace engine
