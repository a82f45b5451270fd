// Talking to the print system (CUPS) without ever holding up the window.
// Every request runs on a thread of its own with its own connection and a
// deadline; the answer comes back on the window's thread as a queued call.
// A thread the print server keeps waiting past its deadline is given up: the
// window hears "not answering" in time, and the late answer is dropped.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "ui/print/page_renderer.h"

namespace lesson::ui {

// The default printer as the print system describes it.
struct PrinterStatus {
  enum class Kind {
    Ready,         // takes jobs now
    NoPrinter,     // no default printer is set up (or the one named is gone)
    NotAnswering,  // the print server cannot be reached or does not answer in time
    Stopped,       // the printer is stopped or does not accept jobs
  };
  Kind kind = Kind::NoPrinter;
  QString name;   // queue name
  QString uri;    // printer-uri to send the job to
  QString media;  // the media the job asks for (PWG name), empty for the printer's default
  Sheet sheet;    // what the page is laid out on
};

// What became of handing the job over.
enum class SubmitResult {
  Accepted,      // the print server has the whole job
  NotAnswering,  // the print server stopped answering on the way
  NoPrinter,     // the queue is gone
  Stopped,       // the printer does not accept jobs (any more)
  Refused,       // the print server turned the job down for another reason
};

// What became of an accepted job, followed for a while after it was handed over.
enum class JobResult {
  Completed,       // printed
  Failed,          // aborted by the print system (the printer or its driver failed)
  Cancelled,       // someone cancelled it
  PrinterStopped,  // it waits at a printer that has been stopped
  NotFinished,     // still waiting or printing when the follow time ran out
  NotAnswering,    // the print server stopped answering while it was followed
};

class PrintService : public QObject {
 public:
  struct Timing {
    // How long the print server has to answer one request (the check, or handing
    // over the job), connecting included.
    std::chrono::milliseconds answer{10000};
    // How long an accepted job is followed until it is reported as not finished.
    std::chrono::milliseconds follow{120000};
    // Pause between two looks at a followed job.
    std::chrono::milliseconds poll{500};
    // The defaults, or LESSON_PRINT_ANSWER_SECONDS and LESSON_PRINT_FOLLOW_SECONDS
    // (decimal seconds) where the tests shorten them.
    static Timing FromEnvironment();
  };

  explicit PrintService(Timing timing = Timing::FromEnvironment(), QObject* parent = nullptr);
  ~PrintService() override;

  // Asks for the default printer and its state; `checked` runs on this
  // object's thread, exactly once, within about timing().answer.
  void CheckPrinter(std::function<void(const PrinterStatus&)> checked);

  // Hands `pdf` over as one job to `printer` (from a Ready check).
  // `submitted` runs once, within about timing().answer. After Accepted the
  // job is followed, and `finished` runs once when it has ended or the
  // follow time has run out.
  void Submit(const PrinterStatus& printer, QByteArray pdf, const QString& title,
              std::function<void(SubmitResult)> submitted, std::function<void(JobResult)> finished);

  const Timing& timing() const { return timing_; }

  struct Mailbox;  // shared with the worker threads

 private:
  Timing timing_;
  std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace lesson::ui
