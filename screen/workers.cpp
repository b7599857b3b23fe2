// The worker processes of a screen. Each worker is forked with the model
// already read and waits on its socket for a row number (8 bytes), runs that
// row and answers with its line (a 4-byte length, then the text). The
// parent hands out one row at a time to each idle worker, so a slow row
// holds up no other, and writes the lines in row order as the earliest
// outstanding one comes back.
#include "screen/workers.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

namespace screen {

namespace {

// Rows held back behind a slow one at most.
constexpr std::size_t kMostOutstanding = std::size_t{1} << 20;

// A worker talks over one socket pair rather than pipes: the parent's
// sends to a worker that died fail with EPIPE instead of raising SIGPIPE,
// which stays the signal of a closed standard output.
struct Worker {
  pid_t pid = -1;
  int socket = -1;  // the parent's end: row numbers out, lines in
  bool busy = false;
  std::uint64_t row = 0;
};

// Whole reads and writes over a socket; false at the end of the file or on an
// error other than an interrupted call.
bool readFully(int fd, void* buffer, std::size_t size) {
  auto* at = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t got = ::read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeFully(int fd, const void* buffer, std::size_t size) {
  const auto* at = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t put = ::send(fd, at, size, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// The worker's life: rows in, lines out, until the parent closes its socket.
// A row past `timeLimit` seconds ends the worker by SIGALRM's default
// action: the analyses cannot all be stopped from inside, a process can.
[[noreturn]] void serve(Screen& screen, int socket, unsigned timeLimit) {
  for (;;) {
    std::uint64_t row = 0;
    if (!readFully(socket, &row, sizeof row)) ::_exit(0);
    ::alarm(timeLimit);
    const std::string line = screen.row(row);
    ::alarm(0);
    const auto size = static_cast<std::uint32_t>(line.size());
    if (!writeFully(socket, &size, sizeof size) || !writeFully(socket, line.data(), line.size())) ::_exit(0);
  }
}

void closeWorker(Worker& worker) {
  if (worker.socket >= 0) ::close(worker.socket);
  worker.socket = -1;
}

// Forks a worker; the other workers' sockets are closed in it, so that a
// worker's death is the end of its socket for the parent. False when the
// system refuses a socket or a process.
bool startWorker(Screen& screen, std::vector<Worker>& workers, std::size_t slot, unsigned timeLimit) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  if (pid == 0) {
    // The worker ends with the parent, and a signal to the process group
    // (Ctrl-C, a cluster's cancel) ends it at once; the parent keeps the rows.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM}) ::signal(sig, SIG_DFL);
    for (Worker& other : workers) closeWorker(other);
    ::close(ends[0]);
    if (::getppid() == 1) ::_exit(0);
    serve(screen, ends[1], timeLimit);
  }
  ::close(ends[1]);
  workers[slot] = Worker{pid, ends[0], false, 0};
  return true;
}

// The status of a row whose worker ended while running it.
std::string deathStatus(int status, unsigned timeLimit) {
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM && timeLimit != 0)
    return "resource: the time limit of " + std::to_string(timeLimit) + " s";
  if (WIFSIGNALED(status))
    return std::string("error: the worker was ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
           ::strsignal(WTERMSIG(status)) + ")";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 6) return "resource: out of memory";
  return "error: the worker ended with status " +
         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

}  // namespace

RunResult runRows(Screen& screen, RowRange range, const std::function<bool(std::uint64_t row)>& skip,
                  const RunSettings& settings,
                  const std::function<bool(std::uint64_t row, const std::string& line)>& sink,
                  const std::function<void()>& progress) {
  RunResult result;
  std::uint64_t next = range.first;  // the next row to hand out
  const auto advance = [&] {
    while (next < range.end && skip && skip(next)) ++next;
  };
  advance();

  // No more workers than rows: --jobs 1024 on a screen of 9 rows forks 9.
  const std::uint64_t rows = range.end > next ? range.end - next : 1;
  std::vector<Worker> workers(std::min<std::uint64_t>(settings.jobs == 0 ? 1 : settings.jobs, rows));
  std::deque<std::uint64_t> outstanding;          // handed out, in row order
  std::map<std::uint64_t, std::string> finished;  // back, not yet written
  bool sinkFailed = false;

  const auto emitReady = [&] {
    while (!sinkFailed && !outstanding.empty()) {
      const auto found = finished.find(outstanding.front());
      if (found == finished.end()) break;
      if (!sink(found->first, found->second)) sinkFailed = true;
      ++result.written;
      finished.erase(found);
      outstanding.pop_front();
      if (progress) progress();
    }
  };

  // A worker that cannot be started leaves fewer; none at all is a failure
  // of every row, which each row's status says.
  for (std::size_t slot = 0; slot < workers.size() && next < range.end; ++slot)
    startWorker(screen, workers, slot, settings.timeLimit);

  while (!sinkFailed && !runtime::stopRequested(settings.stop)) {
    // Hand a row to every idle worker.
    bool anyWorker = false;
    for (Worker& worker : workers) {
      if (worker.pid < 0) continue;
      anyWorker = true;
      // Rows come back out of order behind a slow one; past a million
      // waiting, the workers wait for it too.
      if (worker.busy || next >= range.end || outstanding.size() >= kMostOutstanding) continue;
      if (!writeFully(worker.socket, &next, sizeof next)) continue;  // dead: its socket's end says so
      worker.busy = true;
      worker.row = next;
      outstanding.push_back(next);
      ++next;
      advance();
    }
    if (!anyWorker) {
      // No process could be started: run the rows here, one at a time.
      if (next >= range.end) break;
      outstanding.push_back(next);
      finished.emplace(next, screen.row(next));
      ++next;
      advance();
      emitReady();
      continue;
    }
    if (outstanding.empty()) break;

    std::vector<pollfd> watched;
    std::vector<std::size_t> slots;
    // Idle workers too: one that dies between rows is replaced.
    for (std::size_t slot = 0; slot < workers.size(); ++slot)
      if (workers[slot].pid >= 0) {
        watched.push_back({workers[slot].socket, POLLIN, 0});
        slots.push_back(slot);
      }
    if (settings.wakeFd >= 0) watched.push_back({settings.wakeFd, POLLIN, 0});
    // Without a pipe to wake it, the loop looks at the stop every 50 ms.
    const int wait = settings.wakeFd < 0 && settings.stop != nullptr ? 50 : -1;
    if (::poll(watched.data(), watched.size(), wait) < 0) continue;  // a signal: the loop checks the stop
    for (std::size_t k = 0; k < slots.size(); ++k) {
      if (watched[k].revents == 0) continue;
      Worker& worker = workers[slots[k]];
      std::uint32_t size = 0;
      std::string line;
      bool answered = readFully(worker.socket, &size, sizeof size);
      if (answered) {
        line.resize(size);
        answered = readFully(worker.socket, line.data(), size);
      }
      if (answered && worker.busy) {
        finished.emplace(worker.row, std::move(line));
        worker.busy = false;
        continue;
      }
      // The worker died (on its row, if it had one: the row says how), and
      // a new worker takes the slot.
      closeWorker(worker);
      int status = 0;
      if (answered) ::kill(worker.pid, SIGKILL);  // it spoke out of turn
      while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
      }
      worker.pid = -1;
      if (runtime::stopRequested(settings.stop)) break;  // ended by the same signal: no row of its own
      if (worker.busy) {
        Tally tally;
        tally.status = deathStatus(status, settings.timeLimit);
        finished.emplace(worker.row, screen.lineOf(worker.row, tally));
        worker.busy = false;
      }
      startWorker(screen, workers, slots[k], settings.timeLimit);
    }
    emitReady();
  }

  // End the workers: running rows are dropped (a stop), idle ones end at
  // the end of their sockets.
  for (Worker& worker : workers) {
    if (worker.pid < 0) continue;
    if (worker.busy) ::kill(worker.pid, SIGKILL);
    closeWorker(worker);
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    worker.pid = -1;
  }
  emitReady();
  result.stopped = sinkFailed || !outstanding.empty() || next < range.end;
  if (!result.stopped) return result;

  // What is left: the first row not written, the finished rows past it
  // (written now, in order), and the count of rows not done.
  result.firstNotDone = outstanding.empty() ? next : outstanding.front();
  std::uint64_t notDone = 0;
  for (const std::uint64_t row : outstanding) {
    const auto found = finished.find(row);
    if (found == finished.end()) {
      ++notDone;
      continue;
    }
    if (!sinkFailed && !sink(row, found->second)) sinkFailed = true;
    ++result.written;
  }
  for (std::uint64_t row = next; row < range.end; ++row)
    if (!(skip && skip(row))) ++notDone;
  result.notDone = notDone;
  return result;
}

}  // namespace screen
