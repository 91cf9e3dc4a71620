// Runs a program of the build as a process for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  int exitCode;        // -1 when the process could not run or did not exit normally
  std::string output;  // what it wrote to standard output (and standard error when merged)
};

// Quotes one argument for the shell.
std::string ShellQuoted(const std::string& arg);

// Runs program with args (each quoted), standard input empty. With mergeErrors standard error
// joins the output, otherwise it is discarded. environment is put in front of the command.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, bool mergeErrors,
                         const std::string& environment = "");
