// The print system off the window's thread: the threads that run the
// requests (print_requests.h), the watchdog and the way back; see print_service.h.
#include "ui/print/print_service.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "ui/print/print_requests.h"

namespace lesson::ui {

using std::chrono::milliseconds;

// Results travel from the worker threads to the service through this: it
// outlives the service, and once the service is gone nothing is posted.
struct PrintService::Mailbox {
  std::mutex mutex;
  PrintService* service = nullptr;
  std::map<int, std::function<void(const PrinterStatus&)>> checks;
  std::map<int, std::function<void(SubmitResult)>> submits;
  std::map<int, std::function<void(JobResult)>> finishes;
  int next = 1;

  // Runs f on the service's thread, unless the service has gone by then.
  template <class F>
  void Post(F f) {
    std::lock_guard<std::mutex> lock(mutex);
    if (service == nullptr) return;
    QMetaObject::invokeMethod(service, std::move(f), Qt::QueuedConnection);
  }
};

namespace {

// Beyond the answer time: how long the window waits for a worker that the
// print server holds up in a call without a timeout of its own.
constexpr milliseconds kGrace{1500};

milliseconds SecondsFromEnvironment(const char* name, milliseconds fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (end == text || !(seconds > 0) || seconds > 24 * 3600) return fallback;
  return milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace

PrintService::Timing PrintService::Timing::FromEnvironment() {
  Timing t;
  t.answer = SecondsFromEnvironment("LESSON_PRINT_ANSWER_SECONDS", t.answer);
  t.follow = SecondsFromEnvironment("LESSON_PRINT_FOLLOW_SECONDS", t.follow);
  return t;
}

PrintService::PrintService(Timing timing, QObject* parent)
    : QObject(parent), timing_(timing), mailbox_(std::make_shared<Mailbox>()) {
  mailbox_->service = this;
}

PrintService::~PrintService() {
  std::lock_guard<std::mutex> lock(mailbox_->mutex);
  mailbox_->service = nullptr;
}

void PrintService::CheckPrinter(std::function<void(const PrinterStatus&)> checked) {
  const int id = mailbox_->next++;
  mailbox_->checks[id] = std::move(checked);
  // The callbacks live on this thread only; a worker posts its answer by id,
  // and whichever of answer and watchdog comes first is the one delivered.
  auto deliver = [mailbox = mailbox_.get(), id](const PrinterStatus& status) {
    const auto it = mailbox->checks.find(id);
    if (it == mailbox->checks.end()) return;
    const auto callback = std::move(it->second);
    mailbox->checks.erase(it);
    callback(status);
  };
  QTimer::singleShot(timing_.answer + kGrace, this, [deliver] {
    PrinterStatus status;
    status.kind = PrinterStatus::Kind::NotAnswering;
    deliver(status);
  });
  std::thread([mailbox = mailbox_, answer = timing_.answer, deliver] {
    print_server::PrepareThread();
    const print_server::CheckAnswer a = print_server::CheckNow(answer);
    mailbox->Post([a, deliver] {
      PrinterStatus status;
      status.kind = a.kind;
      status.name = QString::fromStdString(a.name);
      status.uri = QString::fromStdString(a.uri);
      status.media = QString::fromStdString(a.media);
      status.sheet.size = PageSizeFromMediaName(status.media);
      if (a.marginMm >= 0) status.sheet.marginMm = a.marginMm;
      deliver(status);
    });
  }).detach();
}

void PrintService::Submit(const PrinterStatus& printer, QByteArray pdf, const QString& title,
                          std::function<void(SubmitResult)> submitted, std::function<void(JobResult)> finished) {
  const int id = mailbox_->next++;
  mailbox_->submits[id] = std::move(submitted);
  mailbox_->finishes[id] = std::move(finished);
  auto deliver_submitted = [mailbox = mailbox_.get(), id](SubmitResult r) {
    const auto it = mailbox->submits.find(id);
    if (it == mailbox->submits.end()) return;
    const auto callback = std::move(it->second);
    mailbox->submits.erase(it);
    // A job given up on is not followed.
    if (r != SubmitResult::Accepted) mailbox->finishes.erase(id);
    callback(r);
  };
  auto deliver_finished = [mailbox = mailbox_.get(), id](JobResult r) {
    if (mailbox->submits.count(id) != 0) return;  // not through its hand-over yet
    const auto it = mailbox->finishes.find(id);
    if (it == mailbox->finishes.end()) return;
    const auto callback = std::move(it->second);
    mailbox->finishes.erase(it);
    callback(r);
  };
  QTimer::singleShot(timing_.answer + kGrace, this,
                     [deliver_submitted] { deliver_submitted(SubmitResult::NotAnswering); });
  print_server::JobTicket ticket{printer.uri.toStdString(), printer.media.toStdString(), title.toStdString(),
                                 std::move(pdf)};
  std::thread([mailbox = mailbox_, timing = timing_, ticket = std::move(ticket), deliver_submitted, deliver_finished] {
    print_server::PrepareThread();
    int job = 0;
    const SubmitResult r = print_server::SubmitNow(ticket, timing.answer, &job);
    mailbox->Post([r, deliver_submitted] { deliver_submitted(r); });
    if (r != SubmitResult::Accepted) return;
    const JobResult end = print_server::FollowNow(ticket.uri, job, timing);
    mailbox->Post([end, deliver_finished] { deliver_finished(end); });
  }).detach();
}

}  // namespace lesson::ui
