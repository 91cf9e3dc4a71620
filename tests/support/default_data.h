// Opens the default data set made by the build for one test: the page, map and graphics files with
// the view tables built, the data folder being the working folder meanwhile.
#pragma once

#include <filesystem>
#include <vector>

class DefaultDataSet {
 public:
  DefaultDataSet();
  ~DefaultDataSet();
  DefaultDataSet(const DefaultDataSet&) = delete;
  DefaultDataSet& operator=(const DefaultDataSet&) = delete;

 private:
  std::filesystem::path previous_;
};

// Replaces the page table with flat wall pages of one colour for one test, for tests that draw the
// view and look only at what surrounds it.
class FlatPages {
 public:
  explicit FlatPages(int count = 256, unsigned char colour = 7);
  ~FlatPages();
  FlatPages(const FlatPages&) = delete;
  FlatPages& operator=(const FlatPages&) = delete;

 private:
  std::vector<unsigned char> data_;
  std::vector<unsigned char*> starts_;
  unsigned char** previousPages_;
  int previousChunks_, previousSpriteStart_;
};
