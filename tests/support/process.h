// Runs a program of the build as a process for the end-to-end tests.
#pragma once

#include <string>
#include <utility>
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

// Starts program headless (dummy drivers) in the current folder with environment set on top of
// this one (an empty value unsets the variable), asks it to close, and returns its exit code (-1
// when it did not exit normally within the time). A request that arrives while start-up is still
// going may be discarded with the other pending events, so it is repeated while the game runs,
// each time only while the game still turns the signal into a request.
int RunAndClose(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& environment = {});
