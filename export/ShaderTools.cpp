/*
 * Runs an external program to its end and collects what it prints through a temporary file. The
 * throwing variant builds on the plain one and turns a nonzero status into an ExportError with one
 * line of the output.
 */
#include "export/ShaderTools.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/ExportFolder.h"

extern char** environ;

// The list must hold at least the program's name. Without a temporary file the run comes back with
// status -1 and no output.
ToolRun runTool(const std::vector<std::string>& arguments)
{
    ToolRun run;
    std::FILE* capture = std::tmpfile();
    if (!capture)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one open file and so one offset: their texts follow each other instead of
    // overwriting. A file, unlike a pipe, cannot fill up and block the child while the parent only
    // waits.
    posix_spawn_file_actions_adddup2(&actions, fileno(capture), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(capture), STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        run.output = arguments[0] + " could not be started (is it installed?)";
        std::fclose(capture);
        return run;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    // A child ended by a signal gets 128 plus its number, as shells report it: signal 9 gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::rewind(capture);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;)
        run.output.append(buffer, n);
    std::fclose(capture);
    return run;
}

void runToolOrThrow(const std::vector<std::string>& arguments, const std::string& what)
{
    const ToolRun run = runTool(arguments);
    if (run.status != 0) {
        // The first error the tool names, or its first line.
        const size_t error = run.output.find("ERROR");
        const size_t from = error == std::string::npos ? 0 : error;
        // Without a newline after `from` the length is huge, and substr stops at the end of the
        // output.
        throw ExportError(what + " failed: " + arguments[0] + ": " + run.output.substr(from, run.output.find('\n', from) - from));
    }
}
