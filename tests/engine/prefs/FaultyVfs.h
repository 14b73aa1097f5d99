// FaultyVfs: a SQLite VFS over the default one that fails the Nth write, sync or lock call, so
// tests can put an I/O fault at every point of a save.
#pragma once
#include <string>

class FaultyVfs {
public:
    enum class Call { Write, Sync, Lock };

    // Registers the shim as the default VFS (wrapping the one that was), for the whole process.
    static void Install();
    // From now on, counts every write, sync and lock; the nth of them (1-based) fails with an I/O
    // error. 0 counts without failing.
    static void Arm(int n);
    // Stops counting and failing; the counts stay readable.
    static void Disarm();
    // Calls counted between Arm and Disarm, and what the failing one was (when one failed).
    static int Calls();
    static bool Failed();
    static Call FailedCall();
    static const char* Name(Call c);
};
