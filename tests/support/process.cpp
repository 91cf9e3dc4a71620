#include "support/process.h"

#include <sys/wait.h>

#include <cstdio>

std::string ShellQuoted(const std::string& arg) {
  std::string q = "'";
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
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
