#pragma once

namespace app {

// How the program ends when it is not through "Programdan Çıkış": on SIGTERM, SIGINT
// and SIGHUP, and when the display goes away (the windowing system then ends the
// process through exit()). Either way, on the main thread: every open transaction is
// rolled back (work not saved with "Kaydet" is discarded), every database is detached,
// the engine is shut down, and the process ends at once with status 0, without
// unwinding the screens that are open. A signal arriving while the main thread is
// stuck ends the process by SIGALRM after a grace period.
class CleanExit
{
public:
    // First thing in main, before any other thread exists: the three signals are
    // blocked in every thread and taken by one thread of ours. The engine's threads
    // must never be interrupted by them (an engine thread woken by a signal can leave
    // the next detach waiting for ever), and the engine's own handlers, which drop
    // every connection behind the program's back, never run.
    static void takeSignals();

    // After the QApplication: a taken signal ends the program from the main thread's
    // event loop (also inside a modal window), and so does exit() from elsewhere.
    static void install();

    // Rolls back, detaches, shuts the engine down and ends the process with code.
    [[noreturn]] static void endNow(int code);

    // The ordinary end: shuts the engine down from the main thread after the
    // program has closed its databases; the exit handler then has nothing to do.
    static void finish();

    // Seconds a signalled program may take before SIGALRM ends it.
    static constexpr unsigned graceSeconds = 15;
};

} // namespace app
