// Opens the default data set made by the build for one test: the page, map and graphics files with
// the view tables built, read from the data set's folder meanwhile (the working folder stays, so
// that nothing the test writes lands in the data set).
#pragma once

#include <vector>

class DefaultDataSet {
 public:
  DefaultDataSet();
  ~DefaultDataSet();
  DefaultDataSet(const DefaultDataSet&) = delete;
  DefaultDataSet& operator=(const DefaultDataSet&) = delete;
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
