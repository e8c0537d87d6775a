// Starting a program from a test so that it cannot outlive the test: the
// child is killed when the test process ends, however it ends.
#ifndef TOVALIN_TESTS_TIEDCHILD_H
#define TOVALIN_TESTS_TIEDCHILD_H

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace TiedChild {

/// Starts args[0] with the environment env, standard input from /dev/null and
/// output and errors to the files named (created or truncated); 0 on failure.
inline pid_t Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env,
                   const std::string &outPath, const std::string &errPath)
{
   std::vector<const char *> argv, envp;
   for (const std::string &a : args) argv.push_back(a.c_str());
   argv.push_back(nullptr);
   for (const std::string &e : env) envp.push_back(e.c_str());
   envp.push_back(nullptr);
   const pid_t parent = getpid();
   const pid_t pid = fork();
   if (pid != 0) return pid < 0 ? 0 : pid;
   // Only async-signal-safe calls from here on.
   prctl(PR_SET_PDEATHSIG, SIGKILL);
   if (getppid() != parent) _exit(127);
   int in = open("/dev/null", O_RDONLY);
   int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
   execve(argv[0], const_cast<char **>(argv.data()), const_cast<char **>(envp.data()));
   _exit(127);
}

} // namespace TiedChild

#endif
