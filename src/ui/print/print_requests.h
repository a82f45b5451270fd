// The requests to the print server (CUPS): what the default printer is and
// whether it takes jobs, handing a job over, following it. Each call blocks
// until the server has answered or its deadline has passed, so it runs on a
// worker thread only; PrintService (print_service.h) runs the threads, keeps
// the window's deadlines and brings the answers back to the window's thread.
#pragma once

#include <QByteArray>
#include <chrono>
#include <string>

#include "ui/print/print_service.h"

namespace lesson::ui::print_server {

struct CheckAnswer {
  PrinterStatus::Kind kind = PrinterStatus::Kind::NotAnswering;
  std::string name, uri, media;
  double marginMm = -1;
};

struct JobTicket {
  std::string uri, media, title;
  QByteArray pdf;
};

// What every worker thread sets up for itself: libcups keeps these per thread.
void PrepareThread();

// The user's default printer and its state, within `answer`.
CheckAnswer CheckNow(std::chrono::milliseconds answer);

// Create-Job, then the document, within `answer`; the job id on success (0 otherwise).
SubmitResult SubmitNow(const JobTicket& t, std::chrono::milliseconds answer, int* job_id);

// Looks at the job until it has ended or the follow time has run out.
JobResult FollowNow(const std::string& uri, int job, const PrintService::Timing& timing);

}  // namespace lesson::ui::print_server
