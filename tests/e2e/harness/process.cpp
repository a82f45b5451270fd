/*
 * Forks and execs programs with a merged environment, each in a process group of its own, and
 * collects how they end. Child and Run both build the environment and then hand over to ExecChild
 * after the fork. Child sends output to a log and lives until Stop, which its destructor also
 * calls. Run instead reads the output through a pipe and holds reading and waiting to a single
 * deadline. The rest are small helpers for temporary directories and files.
 */
#include "harness/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {
namespace {

// An inherited entry is left out when env names the same variable: with PATH=/bin inherited and
// PATH=/x in env.vars, only PATH=/x is passed on.
std::vector<std::string> MergedEnv(const Env& env) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& v : env.vars) replaced = replaced || v.substr(0, v.find('=')) == name;
    if (!replaced) out.push_back(entry);
  }
  out.insert(out.end(), env.vars.begin(), env.vars.end());
  return out;
}

// After fork: never returns.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv, const std::vector<std::string>& envs, int out_fd,
                            int keep_fd) {
  setpgid(0, 0);
  // A test killed by a timeout or a crash takes its servers with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  dup2(out_fd, 1);
  dup2(out_fd, 2);
  const int devnull = open("/dev/null", O_RDONLY);
  if (devnull >= 0) dup2(devnull, 0);
  // Copies of the test's descriptors must not live on here: a pipe's write end held open would
  // keep its reader from seeing the end. out_fd can go too, as 1 and 2 already refer to it.
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keep_fd) close(fd);
  std::vector<char*> a;
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  std::vector<char*> e;
  for (const auto& s : envs) e.push_back(const_cast<char*>(s.c_str()));
  e.push_back(nullptr);
  signal(SIGPIPE, SIG_DFL);
  // Returns only on failure; the message then lands in the log or pipe behind descriptor 2.
  execvpe(a[0], a.data(), e.data());
  dprintf(2, "cannot start %s: %s\n", a[0], std::strerror(errno));
  // _exit skips the exit handlers and stdio buffers copied from the test process.
  _exit(127);
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const Env& env, const std::string& log_path, int keep_fd) {
  const int out_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out_fd < 0) throw std::runtime_error("cannot open log " + log_path);
  const auto envs = MergedEnv(env);
  pid_ = fork();
  if (pid_ == 0) ExecChild(argv, envs, out_fd, keep_fd);
  close(out_fd);
  if (pid_ < 0) throw std::runtime_error("fork failed");
  setpgid(pid_, pid_);  // also from the parent, so that Stop never races the child
}

Child::~Child() { Stop(); }

bool Child::Running() {
  if (reaped_ || pid_ <= 0) return false;
  int st = 0;
  const pid_t r = waitpid(pid_, &st, WNOHANG);
  // The raw wait status is kept, so exit code 1 is stored as 256. Once reaped, the pid is not
  // waited for again.
  if (r == pid_) {
    reaped_ = true;
    status_ = st;
    return false;
  }
  return true;
}

void Child::Stop() {
  if (pid_ <= 0) return;
  if (Running()) {
    kill(-pid_, SIGTERM);
    if (!WaitUntil([&] { return !Running(); }, std::chrono::seconds(3))) {
      kill(-pid_, SIGKILL);
      WaitUntil([&] { return !Running(); }, std::chrono::seconds(5));
    }
  }
  // Anything the child left behind in its group goes too.
  kill(-pid_, SIGKILL);
  // Makes a later Stop, the destructor's included, return before it signals a group id that may
  // belong to others by then.
  pid_ = -1;
}

RunResult Run(const std::vector<std::string>& argv, const Env& env, std::chrono::milliseconds timeout) {
  RunResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  const auto envs = MergedEnv(env);
  const pid_t pid = fork();
  if (pid == 0) ExecChild(argv, envs, fds[1], -1);
  // With the parent's write end open, read would never report the end of the output.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  const auto end = std::chrono::steady_clock::now() + timeout;
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.output.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int st = 0;
  if (!WaitUntil([&] { return waitpid(pid, &st, WNOHANG) == pid; },
                 std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()) +
                     std::chrono::milliseconds(100))) {
    kill(-pid, SIGKILL);
    waitpid(pid, &st, 0);
    return result;
  }
  // Death by a signal is reported as shells do: SIGKILL (9) gives 137.
  result.exit_code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return result;
}

TempDir::TempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X characters in place, so tmpl holds the real path afterwards.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text, int mode) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // The stream is closed by now, and chmod sets the exact mode whatever the umask or an existing
  // file's mode.
  chmod(path.c_str(), static_cast<mode_t>(mode));
}

}  // namespace e2e
