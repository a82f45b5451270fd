// The services the lesson asks of the platform. Every call returns at once;
// what the user or the print system answers comes back later, on the UI
// thread, through the continuation given. The Qt shell implements them;
// tests use a fake that answers from a script and records the calls.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lesson {

// The default printer, as the print system describes it before a job.
enum class PrinterCheck {
  Ready,           // takes jobs now
  NoPrinter,       // no default printer is set up
  ServerSilent,    // the print server cannot be reached or does not answer
  PrinterStopped,  // the printer is stopped or does not accept jobs
};

// Handing the page over to the print system.
enum class PrintOutcome {
  Accepted,        // the print system has the whole job; JobEnd tells the rest
  NotPrepared,     // the page could not be made on this computer
  ServerSilent,    // the print server stopped answering on the way
  NoPrinter,       // the printer has gone since the check
  PrinterStopped,  // the printer stopped accepting jobs since the check
  Refused,         // the print server turned the job down
};

// What became of an accepted job, followed for a while after it was handed over.
enum class JobEnd {
  Completed,       // printed
  Failed,          // the printer or its driver failed it
  Cancelled,       // someone cancelled it
  PrinterStopped,  // it waits at a printer that has been stopped
  NotFinished,     // still not printed when the platform stopped following it
  ServerSilent,    // the print server stopped answering while it was followed
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Opens the name dialog and returns; `answered` runs later on the UI thread
  // with the text ("" = cancel/empty).
  virtual void AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) = 0;
  // Asks the print system for the default printer and its state; `checked` runs once.
  virtual void CheckPrinter(std::function<void(PrinterCheck)> checked) = 0;
  // Prints the window as shown now (the shell takes the frame first) on one
  // landscape page of the default printer. `done` runs once when the job has
  // been handed over or refused; after Accepted, `finished` runs once, later,
  // with what became of the job.
  virtual void PrintWindow(std::function<void(PrintOutcome)> done, std::function<void(JobEnd)> finished) = 0;
  // A short message; returns at once.
  virtual void ShowMessage(std::string_view text) = 0;
  // Ends the program; the window closes and nothing is asked.
  virtual void Quit() = 0;
};

}  // namespace lesson
