// A scene shows only the files of its list: every file that the resources it looked up read must
// be on it. Shared by the tests of each scene's pictures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "scenes/assets.h"

namespace ct::test {

// Fails the test for each file read by a resource in `found` (paths seen through
// Resources::Watch) that is not in `list`, naming the resource. Returns how many files they read,
// for the caller to check that the scene looked up what it shows.
inline int ExpectReadsOnlyListed(const std::set<std::string>& found,
                                 const std::vector<std::string>& list, const std::string& scene) {
  int read = 0;
  for (const std::string& path : found)
    for (const std::string& f : ResourceFiles(path)) {
      ++read;
      EXPECT_NE(std::find(list.begin(), list.end(), f), list.end())
          << path << " reads " << f << ", not in the list of \"" << scene << "\"";
    }
  return read;
}

}  // namespace ct::test
