// Shared by the fuzz targets. A refusal through Quit is a normal outcome for a reader of outside
// input; only a crash, a hang or a sanitizer report is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/bytes.h"
#include "shell/quit.h"

// Makes Quit unwind to the target and selects the data-file extension; called once.
void FuzzInit();

// Runs one reader step; a QuitCalled refusal ends the step quietly.
template <class Step>
void RunRefusable(Step&& step) {
  try {
    step();
  } catch (const QuitCalled&) {
  }
}

// The bytes of a file of the default data set, read from KARNOK_FUZZ_DATA (build/dataset when
// unset); the run ends with a message when the file cannot be read.
Bytes ReadDefaultDataFile(const char* name);

// A fuzz input carries several files: each but the last is prefixed by its length (u32,
// little-endian), the last runs to the end. Missing parts come back empty.
std::vector<Bytes> SplitParts(ByteSpan data, std::size_t count);
Bytes JoinParts(const std::vector<Bytes>& parts);
