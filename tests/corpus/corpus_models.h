// The models of the shared corpus, as the parameters of the corpus tests:
// every NAME of a NAME.bnet file, sorted, or one empty name when the corpus
// is absent (the case that reports the skip), and the test-case name each
// one gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corpus_testing {

std::vector<std::string> corpusModels();
std::string caseName(const testing::TestParamInfo<std::string>& info);

}  // namespace corpus_testing
