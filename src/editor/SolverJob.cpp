// SolverJob: fork + execv with a fixed argument vector; the temporary folder is made by mkdtemp,
// so no part of a path the user gave reaches the solver's command line.
#include "editor/SolverJob.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/LevelJson.h"

namespace editor {

// Runs the solver as a child process and turns its printed lines into a verdict, without blocking
// the caller while it works. Start writes the input files into a private folder and launches the
// child; Poll has to be called repeatedly to drain the pipe, parse whole lines and notice the
// exit, after which Finish settles the result and reads the first cut of the solution. pid and out
// are -1 while nothing runs, which makes Stop harmless to repeat. The folder serves all runs of
// one object, so it goes only here, after the child that may be writing in it has been killed.
SolverJob::~SolverJob() {
    Stop();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

std::string SolverJob::DefaultSolver() {
    std::error_code ec;
    // On Linux this link names the running program, so the solver is looked for beside it whatever
    // the working directory is.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "plankfall-solve";
    return (self.parent_path() / "plankfall-solve").string();
}

bool SolverJob::Start(const std::string& solverPath, const std::string& levelFileText, int levelSlot,
                      int budgetSeconds, int jobs, int samples, const std::string& storedSolution) {
    // An earlier run is killed and its pipe closed first, so none of its output can reach the new
    // verdict.
    Stop();
    slot = levelSlot;
    verdict = {};
    pending.clear();
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "plankfall-edit-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and tmpl then
        // holds the real name.
        if (!mkdtemp(tmpl.data())) {
            verdict.failed = verdict.finished = true;
            verdict.message = std::string("no temporary folder: ") + std::strerror(errno);
            return false;
        }
        dir = tmpl;
    }
    const std::string levelFile = dir + "/level.json", outDir = dir + "/out", storeDir = dir + "/store";
    std::error_code ec;
    // Results of the previous run are cleared; otherwise Finish could take an old solution file
    // for a new one.
    std::filesystem::remove_all(outDir, ec);
    std::filesystem::remove_all(storeDir, ec);
    if (!storedSolution.empty()) {
        std::filesystem::create_directories(storeDir, ec);
        std::ofstream(storeDir + "/level" + std::to_string(slot) + ".json", std::ios::binary)
            << storedSolution;
    }
    {
        // The inner scope closes the file, so its text is flushed before the solver opens it.
        std::ofstream f(levelFile, std::ios::binary | std::ios::trunc);
        f << levelFileText;
        if (!f) {
            verdict.failed = verdict.finished = true;
            verdict.message = "cannot write " + levelFile;
            return false;
        }
    }
    const std::vector<std::string> args = {solverPath,
                                           "--level-file",
                                           levelFile,
                                           "--level",
                                           std::to_string(slot),
                                           "--store",
                                           storedSolution.empty() ? "-" : storeDir,
                                           "--out",
                                           outDir,
                                           "--budget",
                                           std::to_string(budgetSeconds),
                                           "--jobs",
                                           std::to_string(jobs),
                                           "--samples",
                                           std::to_string(samples)};
    int fds[2];
    if (pipe(fds) != 0) {
        verdict.failed = verdict.finished = true;
        verdict.message = "no pipe for the solver";
        return false;
    }
    std::vector<char*> argv;
    // argv borrows the characters of args, which therefore has to stay unchanged until the fork.
    // The cast is for execv's signature, and the list must end in a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The child gets a process group of its own, so that Stop can also reach processes the
        // solver starts.
        setpgid(0, 0);
        dup2(fds[1], STDOUT_FILENO);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        // Reached only when execv fails. The code 127 tells Finish so, and _exit skips the exit
        // handlers copied from the parent.
        _exit(127);
    }
    // The parent gives up its write end, since the pipe would otherwise never report end of file.
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        verdict.failed = verdict.finished = true;
        verdict.message = "cannot start the solver";
        return false;
    }
    setpgid(child, child);  // either side may win the race; both ask for the same group
    pid = child;
    out = fds[0];
    // Without this flag, Poll would hang on an empty pipe until the solver printed something.
    fcntl(out, F_SETFL, fcntl(out, F_GETFL) | O_NONBLOCK);
    verdict.message = "solving";
    return true;
}

void SolverJob::Stop() {
    if (pid > 0) {
        // The negative number addresses the whole group. The wait afterwards collects the child so
        // that no zombie remains.
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    if (out >= 0) {
        close(out);
        out = -1;
    }
}

bool SolverJob::Poll() {
    if (pid <= 0) return false;
    bool changed = false;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(out, buf, sizeof buf);
        // Zero means end of file and a negative result usually means nothing to read yet; both end
        // the reading for this call.
        if (n <= 0) break;
        pending.append(buf, size_t(n));
    }
    // Only complete lines are parsed. A piece such as "level 1: robu" stays in pending until a
    // later read brings the rest.
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
        const SolverVerdict before = verdict;
        ParseLine(pending.substr(0, nl), verdict);
        pending.erase(0, nl + 1);
        // A line that alters none of these values is not reported as a change.
        changed |= before.winnable != verdict.winnable || before.stars != verdict.stars ||
                   before.robust != verdict.robust || before.winShare[1] != verdict.winShare[1] ||
                   before.winShare[2] != verdict.winShare[2] || before.winShare[3] != verdict.winShare[3];
    }
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs, so this branch is taken once, at
    // its end.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        // Text written between the read above and the exit is still in the pipe, so it is fetched
        // before closing.
        for (ssize_t n; (n = read(out, buf, sizeof buf)) > 0;) pending.append(buf, size_t(n));
        if (!pending.empty()) ParseLine(pending, verdict);
        close(out);
        out = -1;
        Finish(status);
        changed = true;
    }
    return changed;
}

void SolverJob::Finish(int status) {
    verdict.finished = true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        verdict.failed = true;
        verdict.message = "the solver could not be started";
        return;
    }
    // Only the closing table row sets reported. A run that dies midway thus counts as failed, even
    // if its progress lines already showed a win.
    if (!verdict.reported) {
        verdict.failed = true;
        verdict.message = "the solver stopped without a report";
        return;
    }
    // The solver leaves the better of the stored and the new solution in the store, the other in out.
    const std::string name = "/level" + std::to_string(slot) + ".json";
    for (const std::string& file : {dir + "/store" + name, dir + "/out" + name})
        if (verdict.winnable && std::filesystem::exists(file)) {
            // The search ends at the first file that exists, readable or not; solutionFile is set
            // only when a first cut was found in it. Without a stored solution the store folder
            // was never made, so out is used.
            if (ReadFirstCut(file, verdict)) verdict.solutionFile = file;
            break;
        }
    verdict.message = verdict.winnable ? "winnable" : "no win found";
}

void SolverJob::ParseLine(const std::string& line, SolverVerdict& v) {
    int cuts = 0, stars = 0;
    double share = 0;
    // While the run goes: "level 1: random 2-cut win share 12.5%"
    if (const size_t at = line.find(": random "); at != std::string::npos) {
        // sscanf returns how many values it filled, so 2 means a full match. The example gives
        // cuts 2 and share 12.5, stored as winShare[2] = 0.125; the range check guards that index.
        if (std::sscanf(line.c_str() + at, ": random %d-cut win share %lf%%", &cuts, &share) == 2 &&
            cuts >= 1 && cuts <= 3)
            v.winShare[cuts] = share / 100;
        // Other lines with ": random " carry on to the patterns below, where they may still report
        // a best win.
        if (line.find(" win share ") != std::string::npos) return;
    }
    // "level 1: robust share 64% of the best win (3 stars)"
    if (const size_t at = line.find(": robust share "); at != std::string::npos) {
        if (std::sscanf(line.c_str() + at, ": robust share %lf%% of the best win (%d stars)", &share,
                        &stars) == 2) {
            v.winnable = true;
            v.robust = share / 100;
            // Taking the maximum keeps a later line with fewer stars from lowering the best found
            // so far.
            v.stars = std::max(v.stars, stars);
        }
        return;
    }
    // "level 1: the stored solution wins with 3 stars": winnable before any search.
    if (const size_t at = line.find(": the stored solution wins with "); at != std::string::npos) {
        if (std::sscanf(line.c_str() + at, ": the stored solution wins with %d stars", &stars) == 1) {
            v.winnable = true;
            v.stars = std::max(v.stars, stars);
        }
        return;
    }
    // Progress: "level 1: search, 240 trials, 3.1 s, best win with 2 cuts, 2 stars"
    if (const size_t at = line.find("best win with "); at != std::string::npos) {
        if (std::sscanf(line.c_str() + at, "best win with %d cuts, %d stars", &cuts, &stars) == 2) {
            v.winnable = true;
            v.stars = std::max(v.stars, stars);
        }
        return;
    }
    // The closing table row: level slices win1 win2 win3 solved stars robust cuts frames seconds
    int level = 0, slices = 0, frames = 0;
    double w1 = 0, w2 = 0, w3 = 0, robust = 0, secs = 0;
    char solved[8] = {};
    // Lines starting with a word fail at the first number, so only a row with all eleven fields
    // passes. The width 7 leaves room for the terminator in solved.
    if (std::sscanf(line.c_str(), " %d %d %lf %lf %lf %7s %d %lf %d %d %lf", &level, &slices, &w1, &w2, &w3,
                    solved, &stars, &robust, &cuts, &frames, &secs) == 11) {
        v.winShare[1] = w1 / 100;
        v.winShare[2] = w2 / 100;
        v.winShare[3] = w3 / 100;
        // The row is final, so it overwrites what progress lines gathered instead of taking the
        // maximum, and a row without "yes" resets stars and robust to 0.
        v.winnable = std::strcmp(solved, "yes") == 0;
        v.stars = v.winnable ? stars : 0;
        v.robust = v.winnable ? robust / 100 : 0;
        v.reported = true;
    }
}

bool SolverJob::ReadFirstCut(const std::string& file, SolverVerdict& v) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    auto j = ParseLevelJson(s.str());
    // Indexing a mutable object adds a null for a missing member, so a file without "events" fails
    // the array test here and does not throw.
    if (!j || !j->is_object() || !(*j)["events"].is_array()) return false;
    bool down = false;
    for (const Json& e : (*j)["events"]) {
        if (!e.is_object() || !e["x"].is_number() || !e["y"].is_number()) continue;
        const Vec2d p{e["x"].get<double>(), e["y"].get<double>()};
        const std::string type = e.value("type", "");
        // The first "down" opens the cut and the next "up" closes it; events between them are
        // passed over, and later cuts are not read.
        if (type == "down" && !down) {
            v.cutFrom = p;
            down = true;
        } else if (type == "up" && down) {
            v.cutTo = p;
            v.hasFirstCut = true;
            return true;
        }
    }
    // cutFrom may already be filled at this point, so hasFirstCut is what tells whether both ends
    // are known.
    return false;
}

}  // namespace editor
