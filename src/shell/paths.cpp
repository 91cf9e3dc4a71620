/*
 * Works out the folders for the data set, the user's files and the log. The lookups answer with an
 * empty path when they find nothing, and LogFilePath falls back to the current directory.
 */
#include "shell/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <system_error>

#include "shell/settings.h"

#ifndef KARNOK_DATA_FROM_BIN
#define KARNOK_DATA_FROM_BIN "../share/karnok"
#endif

bool installedData;

std::filesystem::path InstalledDataDir(const std::filesystem::path& program) {
  if (program.empty()) return {};
  // Resolves the ".." by text alone: /usr/bin/karnok gives /usr/share/karnok.
  const std::filesystem::path dir = (program.parent_path() / KARNOK_DATA_FROM_BIN).lexically_normal();
  std::error_code ec;
  // With the error code, an unreadable or missing folder counts as not installed instead of
  // throwing.
  if (!std::filesystem::is_regular_file(dir / "vswap.kzt", ec)) return {};
  return dir;
}

std::filesystem::path ProgramPath() {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

std::string UserDataDir(const char* xdgDataHome, const char* home) {
  // Relative values are ignored, as the XDG rules ask: they would name a folder that moves with
  // the current directory.
  if (xdgDataHome && xdgDataHome[0] == '/') return (std::filesystem::path(xdgDataHome) / "karnok").string();
  std::string base = home && home[0] == '/' ? home : "";
  if (base.empty()) {
    // The password entry stands in when HOME is unset or relative.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
      base = user->pw_dir;
  }
  if (base.empty()) return {};
  return (std::filesystem::path(base) / ".local/share/karnok").string();
}

std::string LogFilePath() {
  char path[300];
  if (installedData && ConfigDirPath("log.txt", path, sizeof path)) return path;
  return "log.txt";
}
