#include "app/CleanExit.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QSocketNotifier>

#include "data/IndexStatistics.h"
#include "db/Database.h"
#include "db/Engine.h"
#include "screens/ReportReader.h"

namespace app {

namespace {

int g_pipe[2] = {-1, -1};
bool g_finished = false;

sigset_t endSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// Programs started from ours (a browser for the web link) get the signals back.
void unblockInChild()
{
    const sigset_t set = endSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void waitForSignal()
{
    const sigset_t set = endSignals();
    int sig = 0;
    while (sigwait(&set, &sig) != 0) {
    }
    // If the main thread does not get to it, SIGALRM ends the process.
    alarm(CleanExit::graceSeconds);
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
    // Further signals stay pending in this thread's blocked set: one ending is enough.
}

// exit() from anywhere (the windowing system's way out when the display is lost)
// would run the engine's own exit handler, which can hang holding its start-up lock.
void atExit()
{
    if (!g_finished)
        CleanExit::endNow(0);
}

} // namespace

void CleanExit::takeSignals()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (pipe2(g_pipe, O_CLOEXEC) != 0)
        return;
    const sigset_t set = endSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    pthread_atfork(nullptr, nullptr, unblockInChild);
    std::thread(waitForSignal).detach();
}

void CleanExit::install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (g_pipe[0] >= 0) {
        auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                         [] { CleanExit::endNow(0); });
    }
    // Registered after the libraries' own exit handlers, so it runs before them.
    std::atexit(atExit);
}

void CleanExit::endNow(int code)
{
    g_finished = true;
    // A refresh of index statistics in the background is interrupted first.
    data::IndexStatisticsRefresh::stopAll();
    // So is a report's read.
    screens::ReportReader::stopAll();
    for (db::Database* database : db::Database::attachedDatabases())
        database->abandon();
    db::engine::shutdown();
    std::fflush(nullptr);
    _exit(code);
}

void CleanExit::finish()
{
    db::engine::shutdown();
    g_finished = true;
}

} // namespace app
