// plankfall-hashes: checks (or rewrites) the stored per-level pose hashes of the levels' solutions.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "LevelHashes.h"

namespace {
// Replays the levels' solutions and compares the resulting hash lines with a stored file, or
// rewrites that file. By default main starts each level in a forked child through Start and
// collects its lines from a pipe through Finish, with at most jobs children at a time. The
// one-process and one-game modes replay in this process instead and can only check. Both ways end
// in LevelHashes::Compare, where an empty answer means a match. Exit codes are 0 for success, 1
// for a difference or a failed replay or write, and 2 for bad usage or an unreadable hash file.
const char* kHelp =
    "usage: plankfall-hashes [--check | --write] [options]\n"
    "Replays each level's stored solution headless and hashes every body's pose every 60 frames and at\n"
    "the end. --check (the default) compares with the hash file and names the level and frame of the\n"
    "first difference; --write rewrites the file (after an intended change to physics or slicing).\n"
    "Float results may differ between builds: write the file with the build the tests run (make test).\n"
    "  --file FILE     the hash file (default the source tree's tests/level/determinism.txt)\n"
    "  --level N       only level N (1-30); --write then keeps the other levels' lines\n"
    "  --jobs N        levels replayed at once (default: the number of processors)\n"
    "  --one-process   replays every level in this process, one after another (state left by one\n"
    "                  level must not change the next); --order sets the order\n"
    "  --one-game      replays every level in one running game, each built after the last one's\n"
    "                  win cleared it, as a player goes from level to level\n"
    "  --order LIST    comma-separated levels in the order to replay (one process or game), or\n"
    "                  shuffle:SEED for all 30 in a seeded random order\n"
    "  --help          this text\n";

const char* kHeader =
    "# Pose hashes of every level's stored solution (assets/solutions/levelN.json) replayed headless:\n"
    "# FNV-1a over each physics body's x, y and angle float bits after every 60th frame and the last.\n"
    "# Checked by the sanitizer build of `make test` (the Release build gives the same lines here).\n"
    "# After an intended change: build-test/bin/plankfall-hashes --write, then review the diff.\n";

std::string SolutionFile(int level) {
    return std::string(PF_ASSETS_SRC) + "/solutions/level" + std::to_string(level) + ".json";
}

// A replay under way: its process, the read end of its pipe and its level. A pid of -1 means that
// it could not be started.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    int level = 0;
};

// Each level in a child of its own: the game's singletons belong to one scene per process.
Child Start(int level) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    // Empties the stdio buffers before the fork; otherwise the child would hold a copy of pending
    // output and could print it a second time.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::vector<HashLine> lines;
        std::string error;
        bool ok = LevelHashes::Run(level, SolutionFile(level), lines, &error);
        std::string text;
        for (const HashLine& l : lines) text += LevelHashes::Format(l) + "\n";
        // On failure the message replaces any lines, and the "error " prefix is what Finish looks
        // for.
        if (!ok) text = "error " + error + "\n";
        // write may take only part of the text, so each turn goes on from done.
        for (size_t done = 0; done < text.size();) {
            ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        // _exit skips the exit handlers and static destructors that the child inherited from the
        // parent.
        _exit(ok ? 0 : 1);
    }
    // The parent must drop its write end, or Finish would never see the end of the pipe. Doing it
    // before the next fork also keeps later children from inheriting it.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0], level};
}

// The child's lines; false with its message when it failed.
bool Finish(const Child& c, std::vector<HashLine>& out, std::string& error) {
    std::string text;
    char buf[4096];
    // Reads to the end before waiting: a child whose text overfills the pipe blocks until someone
    // reads, so waiting first could hang both.
    for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(c.fd);
    int status = 0;
    // Comes before any return, so a failed child is reaped as well.
    waitpid(c.pid, &status, 0);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (line.rfind("error ", 0) == 0) {
            error = line.substr(6);
            return false;
        }
        if (auto l = LevelHashes::Parse(line)) out.push_back(*l);
    }
    // A crash leaves no error line, so the exit status is checked too. No lines at all also counts
    // as failure, since a good run gives at least one.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
        error = "level " + std::to_string(c.level) + ": the replay failed";
        return false;
    }
    return true;
}

bool ParseInt(const char* s, long lo, long hi, long& out);

// "3,9,8" or "shuffle:SEED" (all 30 levels).
bool ParseOrder(const std::string& text, std::vector<int>& out) {
    out.clear();
    if (text.rfind("shuffle:", 0) == 0) {
        long seed = 0;
        if (!ParseInt(text.c_str() + 8, 0, 1L << 30, seed)) return false;
        // Starts from 1 to 30 in order, so the seed alone decides the shuffle's outcome.
        for (int n = 1; n <= 30; ++n) out.push_back(n);
        std::mt19937_64 rng(static_cast<uint64_t>(seed));
        std::shuffle(out.begin(), out.end(), rng);
        return true;
    }
    size_t start = 0;
    // The <= gives a trailing comma its empty last item: "3," has size 2 and start becomes 2. That
    // item parses as 0, below the minimum of 1, and the list is refused. A level may appear twice,
    // to replay it after itself or after others.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        long v = 0;
        if (!ParseInt(text.substr(start, end - start).c_str(), 1, 30, v)) return false;
        out.push_back(int(v));
        start = end + 1;
    }
    return !out.empty();
}

bool ParseInt(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    // strtol clamps a number too large for long to the limits of its type, which the range test
    // then refuses. Text after the digits, as in "12x", leaves *end nonzero.
    long v = std::strtol(s, &end, 10);
    if (!end || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::string file = std::string(PF_SOURCE_DIR) + "/tests/level/determinism.txt";
    bool write = false;
    int only = 0;
    // sysconf gives -1 when it cannot tell, which becomes one job.
    long jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    bool oneProcess = false, oneGame = false;
    std::vector<int> order;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        long v = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == "--check" || a == "--write") {
            write = a == "--write";
        } else if (a == "--file" && i + 1 < argc) {
            file = argv[++i];
        } else if (a == "--level" && i + 1 < argc && ParseInt(argv[i + 1], 1, 30, v)) {
            only = int(v);
            ++i;
        } else if (a == "--jobs" && i + 1 < argc && ParseInt(argv[i + 1], 1, 64, v)) {
            jobs = v;
            ++i;
        } else if (a == "--one-process") {
            oneProcess = true;
        } else if (a == "--one-game") {
            oneGame = true;
        } else if (a == "--order" && i + 1 < argc && ParseOrder(argv[i + 1], order)) {
            ++i;
        } else {
            // Also reached when an option's value is missing or out of range, as in --level 31;
            // the message then names the option.
            std::fprintf(stderr, "plankfall-hashes: bad argument %s (see --help)\n", a.c_str());
            return 2;
        }
    }

    std::map<int, std::vector<HashLine>> stored;
    std::string error;
    if (!order.empty() && !oneProcess && !oneGame) {
        std::fprintf(stderr, "plankfall-hashes: --order needs --one-process or --one-game\n");
        return 2;
    }
    // A check needs the stored lines, and --write with --level needs them to keep the other
    // levels. A full --write reads nothing, so the file need not exist yet.
    if ((!write || only) && !LevelHashes::ReadFile(file, stored, &error)) {
        std::fprintf(stderr, "plankfall-hashes: %s\n", error.c_str());
        return 2;
    }

    std::map<int, std::vector<HashLine>> now;
    // A given order takes precedence over --level.
    std::vector<int> levels = order;
    if (levels.empty())
        for (int n = only ? only : 1; n <= (only ? only : 30); ++n) levels.push_back(n);
    std::vector<Child> running;
    size_t next = 0;
    bool failed = false;
    if (oneProcess || oneGame) {
        if (write) {
            std::fprintf(stderr, "plankfall-hashes: --write runs each level in a fresh process\n");
            return 2;
        }
        // Every replay, a level's second one too, must match the lines of a fresh process.
        std::vector<std::vector<HashLine>> plays;
        bool ran = true;
        if (oneGame) {
            ran = LevelHashes::RunInOneGame(levels, plays, &error);
        } else {
            for (int level : levels) {
                plays.emplace_back();
                // The assignment inside the test keeps the result in ran after the break.
                if (!(ran = LevelHashes::Run(level, SolutionFile(level), plays.back(), &error))) break;
            }
        }
        if (!ran) {
            std::fprintf(stderr, "plankfall-hashes: %s\n", error.c_str());
            return 1;
        }
        int differing = 0;
        for (size_t i = 0; i < plays.size(); ++i) {
            // plays and levels run in parallel, one entry per replay. A level absent from the file
            // gets an empty list from operator[], which Compare reports as having no stored
            // hashes.
            std::string why = LevelHashes::Compare(levels[i], stored[levels[i]], plays[i]);
            if (why.empty()) continue;
            std::fprintf(stderr, "replay %zu of %zu: %s\n", i + 1, plays.size(), why.c_str());
            ++differing;
        }
        std::printf("%zu replays in one %s: %d differ from %s\n", plays.size(), oneGame ? "game" : "process",
                    differing, file.c_str());
        return differing ? 1 : 0;
    }
    // Tops up to jobs children, then collects the oldest. With 30 levels and 4 jobs, 1 to 4 start,
    // and 5 starts once 1 is collected, even if 2 ended earlier.
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && long(running.size()) < jobs) {
            Child c = Start(levels[next++]);
            if (c.pid < 0) {
                std::fprintf(stderr, "plankfall-hashes: cannot start a replay\n");
                return 1;
            }
            running.push_back(c);
        }
        Child c = running.front();
        running.erase(running.begin());
        if (!Finish(c, now[c.level], error)) {
            // Goes on with the remaining children, so one run names every level that failed.
            std::fprintf(stderr, "plankfall-hashes: %s\n", error.c_str());
            failed = true;
        }
    }
    // Must stay ahead of the write: a failed replay leaves the hash file untouched.
    if (failed) return 1;

    if (write) {
        // Replaces only the levels just replayed; the rest keep the lines read from the file. The
        // map then writes levels in ascending order.
        for (auto& [level, lines] : now) stored[level] = lines;
        std::ofstream out(file, std::ios::trunc);
        out << kHeader;
        size_t count = 0;
        for (const auto& [level, lines] : stored)
            for (const HashLine& l : lines) out << LevelHashes::Format(l) << "\n", ++count;
        // Covers a failed open as well, because the stream stays in its failed state through all
        // the output above.
        if (!out.flush()) {
            std::fprintf(stderr, "plankfall-hashes: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("wrote %zu lines for %zu levels to %s\n", count, stored.size(), file.c_str());
        return 0;
    }
    int differing = 0;
    size_t count = 0;
    for (const auto& [level, lines] : now) {
        count += lines.size();
        std::string why = LevelHashes::Compare(level, stored[level], lines);
        if (why.empty()) continue;
        std::fprintf(stderr, "%s\n", why.c_str());
        ++differing;
    }
    if (differing) {
        std::fprintf(
            stderr,
            "plankfall-hashes: %d of %zu levels differ from %s; if the change is intended, rewrite it "
            "with --write and review the diff\n",
            differing, now.size(), file.c_str());
        return 1;
    }
    std::printf("%zu levels, %zu hash lines: all as stored\n", now.size(), count);
    return 0;
}
