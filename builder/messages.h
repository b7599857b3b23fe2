// Every text and exit status of the network builder. Leading and trailing
// blanks are part of the texts.
#pragma once

namespace gatewright {

constexpr const char* kLogFileName = "Gatewright.log";
constexpr const char* kLogOpenFailed = "Error creating(opening) output file ...exiting";
constexpr const char* kNotProblems = " problems with NOT operators ";
constexpr const char* kFirstStageProblems = " Problems with the first stage ";
constexpr const char* kReadFailed = "Error reading standard input: ";
constexpr const char* kWriteFailed = "Error writing standard output: ";
constexpr const char* kLogWriteFailed = "Error writing output file Gatewright.log: ";

// How many retries of the negation push-down a line is given.
constexpr unsigned kNotRetries = 1000;

constexpr int kStatusOk = 0;
constexpr int kStatusLogUnavailable = 1;
constexpr int kStatusLinesRejected = 2;
constexpr int kStatusNotProblems = 3;
constexpr int kStatusFirstStage = 4;
constexpr int kStatusIoError = 5;

}  // namespace gatewright
