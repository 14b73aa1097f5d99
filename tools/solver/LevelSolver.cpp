// LevelSolver: fork-per-trial search, difficulty sampling and the solution file.
#include "LevelSolver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "app/GameSetup.h"
#include "app/LevelRunner.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "editor/PlayableLevel.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "level/LevelManager.h"

namespace {
// A first stroke at least 25 degrees off a plank's long side reads as a cut across it.
constexpr float kAcross = 0.4226f;

// Reads a monotonic clock, so a change of the system time cannot stretch or cut short a search.
// Its zero is arbitrary: only differences and deadlines built from another Now() value mean
// anything.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A pipe may hand over fewer bytes than asked for, so the read repeats until size bytes are in.
// End of file or an error before that returns false and can leave data partly filled.
bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}
}  // namespace

// Orders results from best to worst and serves as a sort comparator, so it must stay a strict
// ordering: equal results give false both ways. That also means a later result that only ties does
// not displace report.best. Stars come before cuts, so a 3-star win with two cuts beats a 2-star
// win with one.
bool LevelSolver::Better(const SolverResult& a, const SolverResult& b) {
    if (a.won != b.won) return a.won;
    if (a.won) {
        if (a.stars != b.stars) return a.stars > b.stars;
        if (a.slicesSpent != b.slicesSpent) return a.slicesSpent < b.slicesSpent;
        // A stroke that cuts nothing is one more a player must time.
        if (a.strokeCount != b.strokeCount) return a.strokeCount < b.strokeCount;
        return a.winFrame < b.winFrame;
    }
    // Two losses compare by how near they came, which gives the search something to climb before
    // the first win exists.
    return a.minDistance < b.minDistance;
}

// Draws from a generator of its own, so the outcome depends only on base and seed and the solver's
// own random stream is left alone. The order of the draws matters: adding or moving one changes
// what a given seed produces.
std::vector<SolverStroke> LevelSolver::Mutate(const SolverResult& base, uint64_t seed) const {
    std::mt19937_64 rng(seed);
    std::normal_distribution<float> n01(0, 1);
    std::vector<SolverStroke> out(base.strokes, base.strokes + base.strokeCount);
    if (out.empty()) return out;
    // Move one stroke (sometimes all): slide it, turn it about its middle, shift its time.
    size_t only = size_t(rng() % out.size());
    // One time in four all strokes move, otherwise just the picked one. Separately, one time in
    // three the steps are three times as large, which lets the search leave a spot where small
    // changes no longer help.
    bool all = rng() % 4 == 0;
    float scale = (rng() % 3 == 0) ? 3.0f : 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!all && i != only) continue;
        SolverStroke& s = out[i];
        // The stroke is rebuilt from its middle and half its vector, so sliding and turning leave
        // its length alone apart from rounding. For example (100,200)-(300,200) has middle
        // (200,200) and half vector (100,0); a turn of 0.08 with no slide gives about (99.7, 8.0),
        // hence (100,192)-(300,208).
        float mx = (s.ax + s.bx) / 2.0f + n01(rng) * 12 * scale,
              my = (s.ay + s.by) / 2.0f + n01(rng) * 12 * scale;
        float dx = (s.bx - s.ax) / 2.0f, dy = (s.by - s.ay) / 2.0f;
        float t = n01(rng) * 0.08f * scale, c = std::cos(t), sn = std::sin(t);
        float rx = dx * c - dy * sn, ry = dx * sn + dy * c;
        s.ax = int32_t(std::lround(mx - rx));
        s.ay = int32_t(std::lround(my - ry));
        s.bx = int32_t(std::lround(mx + rx));
        s.by = int32_t(std::lround(my + ry));
        s.frame = std::max(1, s.frame + int32_t(std::lround(n01(rng) * 4 * scale)));
        // Strokes stay on the screen, as a finger would.
        s.ax = std::clamp(s.ax, kStrokeMargin, 1079 - kStrokeMargin);
        // Each end is clamped on its own, so a stroke pushed against an edge can come out shorter
        // or at another angle.
        s.bx = std::clamp(s.bx, kStrokeMargin, 1079 - kStrokeMargin);
        s.ay = std::clamp(s.ay, kStrokeMargin, 1919 - kStrokeMargin);
        s.by = std::clamp(s.by, kStrokeMargin, 1919 - kStrokeMargin);
    }
    // Shifted times can put one stroke before another, and the spacing pass below needs them in
    // frame order.
    std::sort(out.begin(), out.end(),
              [](const SolverStroke& a, const SolverStroke& b) { return a.frame < b.frame; });
    // A written stroke takes three frames (down, move, up), so starts at least 4 frames apart keep
    // one stroke from beginning before the last has ended. Starts at 10, 11 and 12 become 10, 14
    // and 18, since each one is pushed from the already corrected one before it.
    for (size_t i = 1; i < out.size(); ++i) out[i].frame = std::max(out[i].frame, out[i - 1].frame + 4);
    return out;
}

// Each job runs in a child that sends its SolverResult back through a pipe as raw bytes, so that
// struct must stay free of pointers and owning members. Whatever a trial does to the game stays in
// the child. A job that never ran or returned no full result keeps a default SolverResult, so the
// output has one entry per job in any case.
std::vector<SolverResult> LevelSolver::RunBatch(SolverTrial& trial, const std::vector<Job>& jobs) {
    std::vector<SolverResult> results(jobs.size());
    struct Running {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Running> running;
    size_t next = 0;
    // Blocks until this child has delivered its result or ended. The pipe is read before waitpid
    // so that a child still writing can finish, and waitpid then clears the ended child from the
    // process table.
    auto reap = [&](const Running& r) {
        SolverResult res;
        // A short read may have filled part of res, so it is reset as a whole rather than passed
        // on half written.
        if (!ReadAll(r.fd, &res, sizeof res)) res = SolverResult{};
        close(r.fd);
        int status = 0;
        waitpid(r.pid, &status, 0);
        results[r.index] = res;
    };
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && int(running.size()) < options.jobs) {
            int fds[2];
            if (pipe(fds) != 0) break;
            // fork copies unwritten stdio buffers. Emptying them first leaves the child none of
            // the parent's text to print a second time.
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const Job& j = jobs[next];
                // The child works on its own copy of trial and jobs, so nothing has to be passed
                // to it. A positive cut count selects the random draw; otherwise the strokes are
                // played as given.
                SolverResult res = j.cuts > 0 ? trial.RunRandom(j.cuts, j.seed) : trial.RunFixed(j.strokes);
                ssize_t w = write(fds[1], &res, sizeof res);
                (void)w;
                // _exit skips exit handlers, static destructors and stdio flushing, all of which
                // belong to the parent's copy of the game.
                _exit(0);
            }
            // The parent must drop its write end, or reading from a child that died early would
            // wait forever instead of meeting end of file. Doing it before the next fork also
            // keeps later children from inheriting it.
            close(fds[1]);
            // next has not advanced yet, so after a failed fork the same job is tried again once a
            // running child has been reaped.
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            running.push_back({pid, fds[0], next++});
        }
        // Nothing could be started and nothing is left to wait for. Stopping here avoids an
        // endless loop and a front() on an empty vector; the remaining jobs keep their default
        // results.
        if (running.empty()) break;
        // Children are collected oldest first. One that finishes out of turn leaves its result in
        // the pipe until then, and the stored index puts it in the right slot.
        reap(running.front());
        running.erase(running.begin());
    }
    return results;
}

// Gives 3 x 5 x 5 = 75 copies, the unshifted one among them, at index 37 (25 for the middle frame
// step, 10 for the middle row, 2 for the middle column). The copies are not clamped to the screen
// margin as mutated strokes are.
std::vector<std::vector<SolverStroke>> LevelSolver::Perturbations(const std::vector<SolverStroke>& strokes) {
    std::vector<std::vector<SolverStroke>> out;
    for (int dframe : {-3, 0, 3})
        for (int gy = -2; gy <= 2; ++gy)
            for (int gx = -2; gx <= 2; ++gx) {
                std::vector<SolverStroke> copy = strokes;
                for (SolverStroke& s : copy) {
                    s.ax += gx * 6;
                    s.bx += gx * 6;
                    s.ay += gy * 6;
                    s.by += gy * 6;
                    // Frames do not go below 1, so for early strokes the backward step shrinks: a
                    // stroke at frame 2 moves to 1, not to -1.
                    s.frame = std::max(1, s.frame + dframe);
                }
                out.push_back(std::move(copy));
            }
    return out;
}

// Pairs each Down with the next Up and takes the stroke's frame from the Down; move events and the
// Up's own frame are ignored. A second Down before an Up starts the stroke afresh, and an Up
// without a Down is skipped.
std::vector<SolverStroke> LevelSolver::ReadSolution(const std::string& file) {
    std::string error;
    auto script = engine::InputScript::Load(file, &error);
    std::vector<SolverStroke> strokes;
    if (!script) return strokes;
    using T = engine::InputEvent::Type;
    SolverStroke s;
    bool open = false;
    for (const engine::ScriptedEvent& e : script->events) {
        if (e.event.type == T::Down) {
            s = SolverStroke{int32_t(e.frame), int32_t(std::lround(e.event.position.x)),
                             int32_t(std::lround(e.event.position.y)), 0, 0};
            open = true;
        } else if (e.event.type == T::Up && open) {
            s.bx = int32_t(std::lround(e.event.position.x));
            s.by = int32_t(std::lround(e.event.position.y));
            // Strokes past the eighth are dropped, so a longer script is replayed only in part.
            if (strokes.size() < 8) strokes.push_back(s);
            open = false;
        }
    }
    return strokes;
}

// Plays the 75 shifted copies and returns the share that win: 60 wins give 0.8. When centred is
// given it receives the strokes moved by the average shift of the winning copies, or unchanged
// when none wins. That moved version has not been played itself, so a caller must still check that
// it wins.
Robustness LevelSolver::Measure(SolverTrial& trial, const std::vector<SolverStroke>& strokes,
                                std::vector<SolverStroke>* centred) {
    auto copies = Perturbations(strokes);
    std::vector<Job> jobs;
    for (auto& c : copies) jobs.push_back({0, 0, c});
    auto results = RunBatch(trial, jobs);
    int wins = 0;
    double sx = 0, sy = 0, sf = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        if (!results[i].won) continue;
        ++wins;
        // The strokes of a copy move together, so the first one's offset stands for the whole
        // copy. This reads element 0, so strokes must not be empty.
        sx += copies[i][0].ax - strokes[0].ax;
        sy += copies[i][0].ay - strokes[0].ay;
        sf += copies[i][0].frame - strokes[0].frame;
    }
    if (centred) {
        // Moving the solution to the middle of its winning copies leaves a hand the most room.
        *centred = strokes;
        if (wins > 0) {
            // If the wins are spread evenly over x shifts of 0, 6 and 12, the average is 6 and the
            // solution moves 6 px to the right, into the middle of the range that works.
            const int dx = int(std::lround(sx / wins)), dy = int(std::lround(sy / wins));
            const int df = int(std::lround(sf / wins));
            for (SolverStroke& k : *centred) {
                k.ax += dx;
                k.bx += dx;
                k.ay += dy;
                k.by += dy;
                k.frame = std::max(1, k.frame + df);
            }
        }
    }
    return {results.empty() ? 0.0 : double(wins) / double(results.size()), int(results.size())};
}

void LevelSolver::SampleDifficulty(SolverTrial& trial, LevelReport& report,
                                   std::vector<SolverResult>* nearMisses) {
    // Random sequences of 1, 2 and 3 cuts (no more than the budget).
    const int maxCuts = std::min(3, report.sliceBudget);
    for (int cuts = 1; cuts <= maxCuts; ++cuts) {
        std::vector<Job> jobs;
        // Each job needs its own seed, drawn here in the parent: children start from identical
        // copies of the process and would otherwise repeat the same sequence.
        for (int i = 0; i < options.samples; ++i) jobs.push_back({cuts, rng(), {}});
        auto results = RunBatch(trial, jobs);
        int wins = 0;
        for (const auto& r : results) {
            ++report.trials;
            if (Better(r, report.best)) report.best = r;
            wins += r.won;
            // Wins go in as well as losses, in spite of the name. Search later takes the wins out
            // of these pools and mutates the best entries of each.
            nearMisses[cuts].push_back(r);
        }
        report.samples[cuts] = int(results.size());
        report.winShare[cuts] = results.empty() ? 0 : double(wins) / double(results.size());
        Progress(report, "random " + std::to_string(cuts) + "-cut: " + std::to_string(wins) + "/" +
                             std::to_string(results.size()) + " win");
        // The figure alone, for a reader that shows it before the closing table.
        if (!options.quiet) {
            std::printf("level %d: random %d-cut win share %.1f%%\n", options.level, cuts,
                        100 * report.winShare[cuts]);
            std::fflush(stdout);
        }
    }
}

void LevelSolver::Search(SolverTrial& trial, LevelReport& report, std::vector<SolverResult>* nearMisses,
                         std::vector<SolverResult>& wins, double until) {
    // Random sequences up to the budget, then refinements of the closest misses and the best wins (a
    // win with fewer cuts earns more stars).
    for (int k = 1; k <= 4; ++k)
        for (const SolverResult& r : nearMisses[k])
            if (r.won) wins.push_back(r);
    int round = 0;
    while (Now() < until) {
        // Counts wins fit for a hint: three stars, no failure signal first, and a first stroke
        // across the plank. With eight of them Harden has enough to choose from, so the search may
        // stop early, though not before one full round. The deadline is checked only between
        // rounds, so the last round can run past it.
        int readable = 0;
        for (const SolverResult& w : wins)
            readable += w.stars == 3 && !w.failedFirst && w.firstCutAcross >= kAcross;
        if (report.best.won && report.best.stars == 3 && round > 0 && readable >= 8) break;
        std::vector<Job> jobs;
        for (int cuts = 1; cuts <= report.sliceBudget; ++cuts) {
            // Budgets above four cuts share pool 4, so with a budget of 5 that pool is used twice
            // in a round.
            auto& pool = nearMisses[std::min(cuts, 4)];
            std::sort(pool.begin(), pool.end(), Better);
            if (pool.size() > 6) pool.resize(6);
            // Each cut count adds 4 fresh random sequences and 3 mutations of up to 6 pool
            // entries, at most 22 jobs; a budget of 3 gives up to 66 per round. The fresh ones
            // keep the search from staying around its first finds.
            for (int i = 0; i < 4; ++i) jobs.push_back({cuts, rng(), {}});
            for (const SolverResult& base : pool)
                for (int i = 0; i < 3; ++i) jobs.push_back({0, 0, Mutate(base, rng())});
        }
        auto results = RunBatch(trial, jobs);
        for (const auto& r : results) {
            ++report.trials;
            if (Better(r, report.best)) report.best = r;
            if (r.won && wins.size() < 400) wins.push_back(r);
            // Filed by the strokes actually played, not the cuts asked for. The clamp sends a
            // result without strokes to pool 1 and longer ones to pool 4, so the index stays
            // within the array.
            nearMisses[std::clamp(r.strokeCount, 1, 4)].push_back(r);
        }
        ++round;
        Progress(report, "search round " + std::to_string(round));
    }
    report.solved = report.best.won;
}

// Picks the final solution from wins, replacing report.best and setting report.robust. A less
// favoured win by Better can be chosen here because it tolerates shifts better. Without wins the
// report stays as it was.
void LevelSolver::Harden(SolverTrial& trial, LevelReport& report, std::vector<SolverResult>& wins,
                         double until) {
    if (wins.empty()) return;
    // With the best wins in front, the first eight that qualify below are also the best eight.
    // wins must not change after this, since candidates holds pointers into it.
    std::sort(wins.begin(), wins.end(), Better);
    auto strokesOf = [](const SolverResult& r) {
        return std::vector<SolverStroke>(r.strokes, r.strokes + r.strokeCount);
    };
    SolverResult chosen = report.best;
    double chosenShare = -1;
    // Most stars first; within them the most robust of a few candidates, then climbing from it.
    for (int stars = 3; stars >= 1; --stars) {
        // Wins whose first stroke runs across the plank make a readable hint; others only when no
        // such win was found.
        // Likewise wins that come before any failure signal, whose fail hint never shows.
        bool across = false, clean = false;
        // clean is settled first because across counts only wins that pass it. If the one crossing
        // win fails first while another win is clean, across stays false and the clean win remains
        // eligible instead of both being ruled out.
        for (const SolverResult& r : wins) clean |= r.stars == stars && !r.failedFirst;
        for (const SolverResult& r : wins)
            across |= r.stars == stars && (!clean || !r.failedFirst) && r.firstCutAcross >= kAcross;
        auto eligible = [&](const SolverResult& r) {
            // At least this many stars, not exactly: a mutation that earns more stars during the
            // climb is welcome. The candidate list adds its own exact test.
            return r.won && r.stars >= stars && (!clean || !r.failedFirst) &&
                   (!across || r.firstCutAcross >= kAcross);
        };
        std::vector<const SolverResult*> candidates;
        for (const SolverResult& r : wins)
            if (r.stars == stars && eligible(r) && candidates.size() < 8) candidates.push_back(&r);
        if (candidates.empty()) continue;
        SolverResult top = *candidates[0];
        double topShare = -1;
        std::vector<SolverStroke> centred;
        for (const SolverResult* c : candidates) {
            // Past the deadline at least one candidate is still measured, so topShare is a real
            // share from here on and not the starting -1.
            if (Now() >= until && topShare >= 0) break;
            std::vector<SolverStroke> moved;
            Robustness m = Measure(trial, strokesOf(*c), &moved);
            report.trials += m.copies;
            if (m.share > topShare) {
                topShare = m.share;
                top = *c;
                centred = moved;
                if (chosenShare < 0) RobustProgress(topShare, stars);
            }
        }
        // True for the highest star count that has candidates, because chosenShare is set at the
        // end of that pass and stays set. Lower counts only fill bestPerStars.
        const bool best = chosenShare < 0;
        // The top star count gets the climbing time; lower ones are only measured.
        int tries = 0;
        // Hill climbing: a change is kept only if its measured share is strictly higher. It ends
        // at the deadline, at a share of 0.95 or after 400 tries.
        while (best && Now() < until && topShare < 0.95 && tries < 400) {
            ++tries;
            std::vector<SolverStroke> next =
                (tries % 3 == 1 && !centred.empty()) ? centred : Mutate(top, rng());
            // One trial weeds out strokes that lose or break the hint rules before the 75 trials
            // of a full measurement are spent on them.
            SolverResult r = RunBatch(trial, {Job{0, 0, next}})[0];
            ++report.trials;
            if (!eligible(r)) continue;
            std::vector<SolverStroke> moved;
            Robustness m = Measure(trial, next, &moved);
            report.trials += m.copies;
            if (m.share > topShare) {
                topShare = m.share;
                top = r;
                centred = moved;
                Progress(report, "robust " + std::to_string(int(std::lround(100 * topShare))) + "% at " +
                                     std::to_string(stars) + " stars");
                RobustProgress(topShare, stars);
            } else {
                // Without a gain the centred version is dropped, and the following tries are
                // mutations of top until a gain supplies a new one.
                centred.clear();
            }
        }
        report.bestPerStars[stars] = int(std::lround(100 * std::max(0.0, topShare)));
        if (best) {
            chosen = top;
            chosenShare = topShare;
        }
    }
    report.best = chosen;
    report.robust = std::max(0.0, chosenShare);
}

void LevelSolver::CompareWithStored(SolverTrial& trial, LevelReport& report) {
    if (options.storeDir.empty()) return;
    const std::string file = options.storeDir + "/level" + std::to_string(options.level) + ".json";
    std::vector<SolverStroke> stored = ReadSolution(file);
    if (stored.empty()) return;
    report.hadStored = true;
    SolverResult r = RunBatch(trial, {Job{0, 0, stored}})[0];
    // 0 stands for a stored solution that loses. Write and the measure-only path both test for it,
    // so a loss must not leave a star count here.
    report.storedStars = r.won ? r.stars : 0;
    report.storedAcross = r.firstCutAcross >= kAcross;
    report.storedClean = !r.failedFirst;
    if (r.won) report.storedRobust = Measure(trial, stored).share;
}

// The first difference decides, in this order: stars, a win before any failure signal, a first
// stroke across the plank, robustness. A full tie keeps the stored solution. It reads the stored
// fields of the report, so CompareWithStored has to run first.
void LevelSolver::Write(LevelReport& report) {
    auto pct = [](double v) { return std::to_string(int(std::lround(100 * v))) + "%"; };
    const std::string mine = std::to_string(report.best.stars) + " stars, " + pct(report.robust) + " robust";
    const std::string theirs =
        std::to_string(report.storedStars) + " stars, " + pct(report.storedRobust) + " robust";
    std::string why;
    bool replace = false;
    if (!report.hadStored) {
        replace = true, why = "no stored solution";
    } else if (report.storedStars == 0) {
        replace = true, why = "the stored solution no longer wins";
    } else if (report.best.stars != report.storedStars) {
        replace = report.best.stars > report.storedStars, why = replace ? "more stars" : "fewer stars";
    } else if (report.storedClean != !report.best.failedFirst) {
        replace = !report.storedClean;
        why = replace ? "it wins before any failure signal, the stored one only after it"
                      : "the stored solution wins before any failure signal, the new one only after it";
    } else if (report.storedAcross != (report.best.firstCutAcross >= kAcross)) {
        replace = !report.storedAcross;
        why = replace ? "its first stroke crosses the plank, the stored one's runs along it"
                      : "the stored first stroke crosses the plank, the new one's runs along it";
    } else if (report.robust > report.storedRobust) {
        replace = true, why = "more robust";
    } else {
        why = "not more robust";
    }
    if (!replace && options.force) replace = true, why += ", replaced with --force";
    std::string decision;
    std::string file;
    if (replace && !options.storeDir.empty()) {
        file = options.storeDir;
        decision = "new solution (" + mine + ") replaces the stored one" +
                   (report.hadStored ? " (" + theirs + ")" : "") + ": " + why;
    } else {
        decision = "kept the stored solution (" + theirs + ") over the new one (" + mine + "): " + why;
        file = options.outDir;
        if (!file.empty()) decision += "; new one written to " + file;
    }
    // The report's copy is cut to fit its 200 bytes, terminator included; the printed line carries
    // the full text.
    std::snprintf(report.decision, sizeof report.decision, "%s", decision.c_str());
    if (!options.quiet) std::printf("level %d: %s\n", options.level, decision.c_str());
    if (file.empty()) return;
    std::error_code ec;
    // The error code form does not throw. A directory that could not be made shows up below, when
    // the file in it fails to open.
    std::filesystem::create_directories(file, ec);
    file += "/level" + std::to_string(options.level) + ".json";
    std::ofstream out(file);
    out << SolutionJson(options.level, report.best);
    if (!out) std::fprintf(stderr, "plankfall-solve: cannot write %s\n", file.c_str());
}

void LevelSolver::RobustProgress(double share, int stars) const {
    if (options.quiet) return;
    std::printf("level %d: robust share %.0f%% of the best win (%d stars)\n", options.level, 100 * share,
                stars);
    // Flushed at once so that a program reading this through a pipe sees the line while the solver
    // is still running.
    std::fflush(stdout);
}

bool LevelSolver::ReplayStored(SolverTrial& trial, LevelReport& report,
                               std::vector<SolverResult>* nearMisses) {
    if (options.storeDir.empty()) return false;
    std::vector<SolverStroke> stored =
        ReadSolution(options.storeDir + "/level" + std::to_string(options.level) + ".json");
    if (stored.empty()) return false;
    SolverResult r = RunBatch(trial, {Job{0, 0, stored}})[0];
    ++report.trials;
    if (!r.won) {
        if (!options.quiet) std::printf("level %d: the stored solution does not win\n", options.level);
        return false;
    }
    // A level whose stored solution still wins is winnable whatever the search finds; the search
    // starts from it too (the search takes the wins among the near misses).
    if (Better(r, report.best)) report.best = r;
    // Search collects its starting wins from pools 1 to 4, so the stored win has to land in one of
    // them.
    nearMisses[std::clamp(r.strokeCount, 1, 4)].push_back(r);
    if (!options.quiet) {
        std::printf("level %d: the stored solution wins with %d stars\n", options.level, r.stars);
        std::fflush(stdout);
    }
    return true;
}

void LevelSolver::Progress(const LevelReport& report, const std::string& phase) const {
    if (options.quiet) return;
    const SolverResult& b = report.best;
    std::string best =
        b.won ? "win with " + std::to_string(b.slicesSpent) + " cuts, " + std::to_string(b.stars) + " stars"
              : "closest " + std::to_string(b.minDistance);
    std::printf("level %d: %s, %d trials, %.1f s, best %s\n", options.level, phase.c_str(), report.trials,
                Now() - t0, best.c_str());
    std::fflush(stdout);
}

// Order matters here: process state is reset before the app is built, and the first frame runs
// before the trial object is made, so that each fork starts from a loaded level. t0 is taken
// first, so start-up and sampling use up part of the time budget too.
bool LevelSolver::Solve(LevelReport& report) {
    t0 = Now();
    // Mixing in the level gives each level its own random stream under the same seed: seed 1 with
    // level 5 starts from 7924.
    rng.seed(options.seed * 7919 + uint64_t(options.level));
    report.level = options.level;
    engine::AppOptions o;
    o.headless = true;
    o.level = options.level;
    // The game keeps its default seed: a stored solution must replay in a plain `plankfall` run.
    GameSetup::RegisterComponents();
    // Each level starts from what a fresh process holds, whatever ran before it in this one.
    ProcessState::Reset();
    engine::App app(o);
    if (!GameSetup::InstallServices(app, std::make_unique<engine::MemoryPrefsStore>())) return false;
    if (!app.LoadScene()) return false;
    if (!options.levelFile.empty()) {
        std::string error;
        if (!editor::PlayLevelFile(app, options.levelFile, options.level, &error)) {
            std::fprintf(stderr, "plankfall-solve: %s\n", error.c_str());
            return false;
        }
    }
    LevelRunner runner(app, options.level);
    app.StepFrame();  // start-up and the level, as the game's first frame
    LevelManager* lm = LevelManager::GetInstance();
    if (!lm || !lm->GetNowLevelObj()) return false;
    report.sliceBudget = lm->GetSliceCount();
    SolverTrial trial(app, runner);

    // Indexed by cut count from 1 to 4; slot 0 stays empty.
    std::vector<SolverResult> nearMisses[5];
    // Skipped when only measuring, because CompareWithStored replays the stored solution itself.
    if (!options.measureOnly) ReplayStored(trial, report, nearMisses);
    SampleDifficulty(trial, report, nearMisses);
    if (options.measureOnly) {
        CompareWithStored(trial, report);
        report.solved = report.storedStars > 0;
        report.seconds = Now() - t0;
        return true;
    }
    std::vector<SolverResult> wins;
    const double budget = options.budgetSeconds;
    // Search may run to half the budget and Harden to its end. With 60 seconds that is 30 and 60
    // seconds after t0, so a search that stops early leaves Harden more time.
    Search(trial, report, nearMisses, wins, t0 + 0.5 * budget);
    Harden(trial, report, wins, t0 + budget);

    // The stored solution must replay to the same end from the stored strokes alone.
    if (report.best.won) {
        Job check{
            0, 0,
            std::vector<SolverStroke>(report.best.strokes, report.best.strokes + report.best.strokeCount)};
        SolverResult again = RunBatch(trial, {check})[0];
        // A win that loses or earns other stars on replay is dropped before anything reaches the
        // store. Clearing won also sends it to the branch below that saves unsolved attempts.
        if (!again.won || again.stars != report.best.stars) {
            std::printf("level %d: the best win did not replay; dropped\n", options.level);
            report.solved = false;
            report.best.won = false;
        }
    }
    if (report.best.won) {
        CompareWithStored(trial, report);
        Write(report);
    } else if (!options.missDir.empty() && report.best.strokeCount > 0) {
        std::ofstream(options.missDir + "/level" + std::to_string(options.level) + ".json")
            << SolutionJson(options.level, report.best);
    }
    report.seconds = Now() - t0;
    return true;
}

// Each stroke becomes a down, a move at its midpoint one frame later and an up one frame after
// that. A stroke at frame 40 from (100,200) to (301,200) moves at frame 41 to (200,200), the half
// pixel lost to integer division, and lifts at 42. ReadSolution needs just the down and up to get
// the same stroke back.
std::string LevelSolver::SolutionJson(int level, const SolverResult& r) {
    std::string s = "{\"level\": " + std::to_string(level) + ", \"stars\": " + std::to_string(r.stars) +
                    ", \"cuts\": " + std::to_string(r.slicesSpent) +
                    ", \"winFrame\": " + std::to_string(r.winFrame) + ",\n \"events\": [\n";
    for (int i = 0; i < r.strokeCount; ++i) {
        const SolverStroke& k = r.strokes[i];
        char buf[400];
        // The comma is left out after the last stroke, since JSON allows none before the closing
        // bracket.
        std::snprintf(buf, sizeof buf,
                      "  {\"frame\": %d, \"type\": \"down\", \"x\": %d, \"y\": %d},\n"
                      "  {\"frame\": %d, \"type\": \"move\", \"x\": %d, \"y\": %d},\n"
                      "  {\"frame\": %d, \"type\": \"up\", \"x\": %d, \"y\": %d}%s\n",
                      k.frame, k.ax, k.ay, k.frame + 1, (k.ax + k.bx) / 2, (k.ay + k.by) / 2, k.frame + 2,
                      k.bx, k.by, i + 1 < r.strokeCount ? "," : "");
        s += buf;
    }
    return s + " ]}\n";
}
