// Every text and exit status of the expression converter.
#pragma once

namespace gatescribe {

constexpr const char* kNotOverVariable = "There is not variable after NOT ";
constexpr const char* kReadFailed = "Error reading standard input: ";
constexpr const char* kWriteFailed = "Error writing standard output: ";

constexpr int kStatusOk = 0;
constexpr int kStatusNotOverVariable = 1;
constexpr int kStatusLinesRejected = 2;
constexpr int kStatusIoError = 5;

}  // namespace gatescribe
