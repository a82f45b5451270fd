// Child processes for the real-window tests: each runs in a process group of
// its own so that teardown can end it together with anything it started.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

struct Env {
  // "NAME=value" entries added to (or replacing in) the test's environment.
  std::vector<std::string> vars;
};

class Child {
 public:
  // Starts argv[0] (looked up in PATH) with stdout and stderr appended to
  // log_path. keep_fd, when not -1, stays open in the child under the same number.
  Child(const std::vector<std::string>& argv, const Env& env, const std::string& log_path, int keep_fd = -1);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // False once the process has ended; reaps it.
  bool Running();
  int exit_status() const { return status_; }
  // SIGTERM to the whole group, SIGKILL after a grace period; waits for it.
  void Stop();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

struct RunResult {
  int exit_code = -1;  // -1: did not end in time or could not start
  std::string output;  // stdout and stderr together
};

// Runs a command to its end (or until the timeout, then kills it).
RunResult Run(const std::vector<std::string>& argv, const Env& env = {},
              std::chrono::milliseconds timeout = std::chrono::seconds(30));

// A fresh directory under TMPDIR (or /tmp), removed with its contents at destruction.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text, int mode = 0644);

// Polls cond every few milliseconds until it holds or the timeout passes.
template <class Cond>
bool WaitUntil(Cond cond, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace e2e

#include <thread>

namespace e2e {
template <class Cond>
bool WaitUntil(Cond cond, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
}  // namespace e2e
