/*
 * Runs programs as child processes in two ways. RunProgram goes through the shell and collects
 * output until the program ends by itself. RunAndClose forks and executes directly, because it
 * needs the process id to poll the child, ask it to close with SIGTERM and kill it if it outlasts
 * the deadline.
 */
#include "support/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

std::string ShellQuoted(const std::string& arg) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, bool mergeErrors,
                         const std::string& environment) {
  std::string command = environment.empty() ? "" : environment + " ";
  command += ShellQuoted(program);
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  command += mergeErrors ? " 2>&1 </dev/null" : " 2>/dev/null </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string output;
  char buffer[4096];
  // Reads until end of file before pclose, so a program with much to write does not block on a
  // full pipe.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

namespace {
// Whether the process has a handler for SIGTERM. SDL installs one when its video starts and turns
// the signal into a quit request, the same as the window's close button.
bool CatchesTerm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    // SigCgt is a hexadecimal mask with signal n at bit n - 1. SIGTERM is 15 on Linux, so bit 14
    // is tested, the value 4000 in hexadecimal.
    return (caught >> (SIGTERM - 1)) & 1;
  }
  return false;
}
}  // namespace

int RunAndClose(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& environment) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Applied after the dummy drivers, so the caller's environment can override or unset them.
    for (const auto& [name, value] : environment) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "r", stdin);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv takes the program name as the first argument and finds the end of the list by this
    // null pointer.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers that the
    // child inherited from the test process.
    _exit(127);
  }
  if (pid < 0) return -1;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(50);
  auto nextAsk = Clock::now();
  int status = 0;
  while (Clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Without a handler SIGTERM would end the process at once and the result would be -1, so the
    // request waits until one is installed. It is then repeated at most once a second.
    if (Clock::now() >= nextAsk && CatchesTerm(pid)) {
      kill(pid, SIGTERM);
      nextAsk = Clock::now() + std::chrono::seconds(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // SIGKILL cannot be caught, so the blocking wait that follows collects the child and leaves no
  // zombie.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}
