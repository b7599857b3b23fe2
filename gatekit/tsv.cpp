// How a block of rows reaches the file: a write to a regular file takes no
// long, so the signals that end the process wait while it runs (a fatal
// signal could stop the kernel between two pages of it); a pipe or a
// terminal may block for as long as its reader likes, so there the signals
// stay free and the blocks are kept within what one write to a pipe takes
// whole (PIPE_BUF), wherever the rows are that short.
#include "gatekit/tsv.h"

#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cstring>

#include "runtime/file_replacement.h"

namespace gatekit {

namespace {

constexpr std::size_t kFileBlock = 1 << 16;

bool standardOutputIsRegular() {
  struct stat status {};
  return ::fstat(1, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

RowSink::RowSink(std::ostream& out, bool eachRow)
    : out_(out),
      eachRow_(eachRow),
      block_(standardOutputIsRegular() ? kFileBlock : PIPE_BUF),
      holdSignals_(standardOutputIsRegular()),
      buffer_(kFileBlock + 4096),
      next_(buffer_.data()),
      end_(buffer_.data() + buffer_.size()) {}

RowSink::~RowSink() {
  if (out_) flush();
}

void RowSink::grow(std::size_t size) {
  // The whole rows go out first; only a row longer than the buffer makes
  // it grow.
  if (rowStart_ > 0) {
    flush();
    if (size <= static_cast<std::size_t>(end_ - next_)) return;
  }
  const std::size_t used = static_cast<std::size_t>(next_ - buffer_.data());
  buffer_.resize(2 * (used + size));
  next_ = buffer_.data() + used;
  end_ = buffer_.data() + buffer_.size();
}

bool RowSink::flush() {
  // The whole rows, in blocks of at most block_ bytes that end at a row's
  // end; the row being written moves to the front.
  const char* begin = buffer_.data();
  const char* rowsEnd = begin + rowStart_;
  while (begin < rowsEnd && out_) {
    const char* stop = rowsEnd;
    if (static_cast<std::size_t>(rowsEnd - begin) > block_) {
      // The last row end within one block, or the first one past it.
      const char* limit = begin + block_;
      const char* last = nullptr;
      for (const char* c = begin; c < rowsEnd && (c < limit || last == nullptr); ++c)
        if (*c == '\n') last = c + 1;
      stop = last;
    }
    sigset_t previous;
    if (holdSignals_) previous = runtime::blockFileSignals();
    out_.write(begin, stop - begin);
    out_.flush();
    if (holdSignals_) ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    begin = stop;
  }
  const std::size_t rest = static_cast<std::size_t>(next_ - (buffer_.data() + rowStart_));
  std::memmove(buffer_.data(), buffer_.data() + rowStart_, rest);
  next_ = buffer_.data() + rest;
  rowStart_ = 0;
  return static_cast<bool>(out_);
}

void writeNameHeader(const model::BooleanModel& model, RowSink& sink) {
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    sink.append(model.names[node]);
    if (node + 1 < model.nodeCount()) sink.put('\t');
  }
  sink.endRow();
}

}  // namespace gatekit
