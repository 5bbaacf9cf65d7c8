#pragma once
// Starts a program of the build for a test and waits for its end: an argument vector,
// no shell; what it writes to its standard output and error goes to one file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace Brio {

struct ProgramExit
{
    bool started = false;
    bool exited = false; // ended by itself (not by a signal)
    int exitCode = -1;
    int signal = 0;
};

inline ProgramExit SpawnAndWait(const std::string& program, std::vector<std::string> args, const std::string& outputFile)
{
    ProgramExit result;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    result.started = true;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return result;
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

} // namespace Brio
