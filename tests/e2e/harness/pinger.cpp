#include "harness/pinger.h"

#include <gtest/gtest.h>

#include "harness/driver.h"

namespace e2e {

Pinger::Pinger(const std::string& display, unsigned long window, std::chrono::milliseconds pause)
    : driver_(std::make_unique<Driver>(display)), window_(window), pause_(pause) {
  thread_ = std::thread([this] { Run(); });
}

Pinger::~Pinger() {
  stop_ = true;
  thread_.join();
}

void Pinger::Run() {
  while (!stop_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // After an unanswered ping the silence goes on from that one.
      if (!waiting_) sent_ = std::chrono::steady_clock::now();
      waiting_ = true;
    }
    // A short wait per call, so that the destructor is never held up long;
    // an unanswered ping is simply followed by another.
    const bool answered = driver_->Ping(window_, std::chrono::milliseconds(500));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      longest_ = std::max(longest_, std::chrono::steady_clock::now() - sent_);
      if (!answered) continue;
      waiting_ = false;
    }
    ++answered_;
    std::this_thread::sleep_for(pause_);
  }
}

std::chrono::milliseconds Pinger::LongestSilence() {
  std::lock_guard<std::mutex> lock(mutex_);
  auto longest = longest_;
  if (waiting_) longest = std::max(longest, std::chrono::steady_clock::now() - sent_);
  return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

}  // namespace e2e
