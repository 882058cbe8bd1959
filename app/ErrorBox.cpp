#include "app/ErrorBox.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ShutdownSignals.h"

const char* const errorBoxTitle = "An exception has occured!";

namespace {
// Ends the box's whole group: SDL's X11 box forks a child of its own.
void endOwnGroup(int)
{
    kill(0, SIGKILL);
}

// The box's process. It holds none of the program's descriptors, so none of the
// program's X connections, and its group goes when the program goes, even by SIGKILL.
[[noreturn]] void runBoxProcess(const std::string& text, int reportPipe, pid_t program, const sigset_t& mask)
{
    setpgid(0, 0);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, endOwnGroup);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != program)
        _exit(EXIT_FAILURE);
    dup2(reportPipe, 3);
    closefrom(4);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    int status = EXIT_SUCCESS;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, errorBoxTitle, text.c_str(), nullptr) != 0) {
        const char* error = SDL_GetError();
        if (write(3, error, std::strlen(error)) < 0)
            status = EXIT_FAILURE;
    }
    _exit(status);
}

std::string readToEnd(int descriptor)
{
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count > 0)
            text.append(buffer, size_t(count));
        else if (count == 0 || errno != EINTR)
            return text;
    }
}

void reportNoBox(const std::string& reason)
{
    std::fprintf(stderr, "(no error box could be shown: %s)\n", reason.c_str());
}
}

void showErrorBox(const std::string& text)
{
    std::fprintf(stderr, "%s\n%s\n", errorBoxTitle, text.c_str());
    std::fflush(stderr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        reportNoBox(std::strerror(errno));
        return;
    }
    // No signal may come between the fork and the recording of the box's group.
    sigset_t shutdownSignals, previous;
    sigemptyset(&shutdownSignals);
    sigaddset(&shutdownSignals, SIGINT);
    sigaddset(&shutdownSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &shutdownSignals, &previous);
    const pid_t program = getpid();
    const pid_t box = fork();
    if (box == 0)
        runBoxProcess(text, report[1], program, previous);
    const int forkError = errno;
    if (box > 0) {
        // Both sides set the group, so it exists whichever runs first.
        setpgid(box, box);
        setErrorBoxGroup(box);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(report[1]);
    if (box < 0) {
        close(report[0]);
        reportNoBox(std::strerror(forkError));
        return;
    }
    const std::string failure = readToEnd(report[0]);
    close(report[0]);
    int status = 0;
    while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
    setErrorBoxGroup(0);
    if (!failure.empty())
        reportNoBox(failure);
}
