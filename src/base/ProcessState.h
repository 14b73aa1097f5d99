// ProcessState: the little that stays process-wide on purpose (the game's manager instances, the event
// bus, the start-up table, class-wide slicing settings). Each owner registers how to put its part back
// the first time it holds anything; Reset puts every registered part back at once, so a new scene in
// the same process (a test, a solver trial) starts as a fresh process would.
#pragma once

class ProcessState {
public:
    using ResetFn = void (*)();

    ProcessState() = delete;
    // Registering the same function again changes nothing.
    static void Register(ResetFn reset);
    // Runs every registered reset, in registration order.
    static void Reset();
    // Hands the heap's free pages back to the system. After a level's pictures are freed their
    // space lies scattered between live blocks, which keeps the resident size up level after level.
    static void ReturnFreedMemory();
};
