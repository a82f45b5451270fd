// Pings a window the way a window manager does (_NET_WM_PING), over and
// over from a thread and a connection of its own, and keeps the longest time
// the window took to answer one: how long it did not respond.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace e2e {

class Driver;

class Pinger {
 public:
  // Starts pinging `window` on `display` every `pause` (between an answer and the next ping).
  Pinger(const std::string& display, unsigned long window,
         std::chrono::milliseconds pause = std::chrono::milliseconds(100));
  ~Pinger();
  Pinger(const Pinger&) = delete;
  Pinger& operator=(const Pinger&) = delete;

  // The longest wait for an answer so far, a ping still unanswered included.
  std::chrono::milliseconds LongestSilence();
  // Pings answered so far.
  int Answered() const { return answered_; }

 private:
  void Run();

  std::unique_ptr<Driver> driver_;
  unsigned long window_;
  std::chrono::milliseconds pause_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::mutex mutex_;
  std::chrono::steady_clock::duration longest_{};
  std::chrono::steady_clock::time_point sent_{};
  bool waiting_ = false;
  std::thread thread_;
};

}  // namespace e2e
