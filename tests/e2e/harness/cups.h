// A private CUPS scheduler for one test: its own configuration, spool and
// socket under a temporary folder, and a capture backend that keeps every job
// as a file. Clients reach it only through CUPS_SERVER=socket().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harness/process.h"

namespace e2e {

class CupsServer {
 public:
  explicit CupsServer(const std::string& work_dir);
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  const std::string& socket() const { return socket_; }
  const std::string& jobs_dir() const { return jobs_; }

  // A colour PDF queue whose job reaches the backend as the program sent it,
  // captured to jobs_dir(); made the server's default when as_default.
  // fail_with != 0 makes its backend fail every job with that exit code.
  void AddCaptureQueue(const std::string& name, bool as_default = true, int fail_with = 0);
  // A queue like AddCaptureQueue's whose backend never finishes a job.
  void AddHangingQueue(const std::string& name, bool as_default = true);
  // cupsdisable: the queue keeps jobs without printing them.
  void Disable(const std::string& name);
  // cupsreject: the queue turns new jobs away.
  void Reject(const std::string& name);
  // lpadmin -u allow:root: the queue answers every new job of anyone but
  // root (whom the scheduler lets past any list) "not allowed".
  void DenyEveryone(const std::string& name);
  // cancel -a: every job of the queue is cancelled, the one printing too.
  void CancelAll(const std::string& name);
  // Jobs the server holds for the queue that have not ended (lpstat -o).
  int PendingJobs(const std::string& name);
  // How many jobs the server lists as completed.
  int CompletedJobs();

  // The scheduler stops answering (SIGSTOP) with its socket still open, as a
  // hung server does; Thaw lets it go on.
  void Freeze();
  void Thaw();
  // The scheduler dies (SIGKILL) and leaves its socket behind.
  void Kill();

  // Runs a CUPS client command against this server only.
  RunResult Client(const std::vector<std::string>& argv);

  // Paths of the captured job data, oldest first.
  std::vector<std::string> CapturedJobs() const;
  // Waits for at least n captured jobs.
  bool WaitForJobs(size_t n);

  std::string ErrorLog() const;

 private:
  void AddQueue(const std::string& name, const std::string& uri, bool as_default);

  std::string root_, socket_, jobs_;
  std::unique_ptr<Child> cupsd_;
  bool frozen_ = false;
};

}  // namespace e2e
