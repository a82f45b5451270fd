// The requests to the print server; see print_requests.h.
#include "ui/print/print_requests.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace lesson::ui::print_server {

namespace {

// libcups is loaded when the first request needs it, not at start: with the
// libraries it pulls in (TLS, Kerberos, service discovery) it costs the
// first frame several milliseconds, and most lessons never print. These are
// the calls this file makes, looked up once by name.
#define LESSON_CUPS_CALLS(X) \
  X(cupsAddOption)           \
  X(cupsDoRequest)           \
  X(cupsEncodeOptions2)      \
  X(cupsEncryption)          \
  X(cupsFreeDests)           \
  X(cupsFreeOptions)         \
  X(cupsGetNamedDest)        \
  X(cupsGetOption)           \
  X(cupsGetResponse)         \
  X(cupsLastError)           \
  X(cupsSendRequest)         \
  X(cupsServer)              \
  X(cupsSetPasswordCB2)      \
  X(cupsUser)                \
  X(cupsWriteRequestData)    \
  X(httpAssembleURIf)        \
  X(httpClose)               \
  X(httpConnect2)            \
  X(httpError)               \
  X(httpSeparateURI)         \
  X(httpSetTimeout)          \
  X(ippAddBoolean)           \
  X(ippAddInteger)           \
  X(ippAddString)            \
  X(ippAddStrings)           \
  X(ippDelete)               \
  X(ippFindAttribute)        \
  X(ippGetBoolean)           \
  X(ippGetCount)             \
  X(ippGetInteger)           \
  X(ippGetStatusCode)        \
  X(ippGetString)            \
  X(ippLength)               \
  X(ippNewRequest)           \
  X(ippPort)

struct CupsCalls {
// The argument names the member it declares; in parentheses it would not.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define LESSON_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
  LESSON_CUPS_CALLS(LESSON_CUPS_MEMBER)
#undef LESSON_CUPS_MEMBER
};

template <class F>
bool Bind(void* library, const char* name, F& call) {
  call = reinterpret_cast<F>(dlsym(library, name));
  if (call != nullptr) return true;
  std::fprintf(stderr, "heikousen: printing is not possible: the print library has no %s\n", name);
  return false;
}

// The library's calls, or null where it cannot be loaded: then there is no
// print system to speak to, which the window tells as no printer set up, and
// the reason goes to the standard error once. LESSON_CUPS_LIBRARY names
// another file to load (the tests name one that is missing).
const CupsCalls* LoadedCups() {
  static const CupsCalls* const loaded = []() -> const CupsCalls* {
    static CupsCalls calls;
    const char* name = std::getenv("LESSON_CUPS_LIBRARY");
    if (name == nullptr || *name == '\0') name = "libcups.so.2";
    // Never closed: the calls stay valid for the whole run.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      std::fprintf(stderr, "heikousen: printing is not possible: %s\n", dlerror());
      return nullptr;
    }
    bool complete = true;
#define LESSON_CUPS_BIND(call) complete = Bind(library, #call, calls.call) && complete;
    LESSON_CUPS_CALLS(LESSON_CUPS_BIND)
#undef LESSON_CUPS_BIND
    return complete ? &calls : nullptr;
  }();
  return loaded;
}

// Only behind an entry point that has found the library loaded.
const CupsCalls& Cups() { return *LoadedCups(); }

#undef LESSON_CUPS_CALLS

}  // namespace

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

struct Deadline {
  Clock::time_point at;
  bool Passed() const { return Clock::now() >= at; }
  int MillisecondsLeft() const {
    const auto left = std::chrono::duration_cast<milliseconds>(at - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 1, 24LL * 3600 * 1000));
  }
};

// Called by libcups each time a wait for the server runs out: go on waiting
// until the deadline, then give up.
int KeepWaiting(http_t*, void* deadline) { return static_cast<const Deadline*>(deadline)->Passed() ? 0 : 1; }

// Nobody can type a password here; asking on a terminal would hang the thread.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// One connection to the print server, bounded by a deadline in all it does.
class Connection {
 public:
  explicit Connection(Clock::time_point deadline) : deadline_{deadline} {
    http_ = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(), 1,
                                deadline_.MillisecondsLeft(), nullptr);
    // Short waits, each one asking KeepWaiting whether the deadline has passed.
    if (http_ != nullptr) Cups().httpSetTimeout(http_, 0.2, KeepWaiting, &deadline_);
  }
  ~Connection() {
    if (http_ != nullptr) Cups().httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* http() const { return http_; }
  bool TimedOut() const { return deadline_.Passed(); }

 private:
  Deadline deadline_;
  http_t* http_ = nullptr;
};

struct IppDeleter {
  void operator()(ipp_t* ipp) const { Cups().ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

Ipp NewRequest(ipp_op_t op, const std::string& uri) {
  ipp_t* request = Cups().ippNewRequest(op);
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  Cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, Cups().cupsUser());
  return Ipp(request);
}

// cupsDoRequest takes the request over; null when the server did not answer.
Ipp Send(const Connection& c, Ipp request, const std::string& resource) {
  return Ipp(Cups().cupsDoRequest(c.http(), request.release(), resource.c_str()));
}

std::string ResourceOf(const std::string& uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (Cups().httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                             sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return "/";
  return resource;
}

bool Succeeded(const Ipp& response) {
  return Cups().ippGetStatusCode(response.get()) < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// The server busy or unable to serve counts as not answering.
bool ServerTrouble(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_BUSY ||
         status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_DEVICE;
}

struct PrinterFacts {
  bool answered = false;
  bool found = false;
  int state = IPP_PSTATE_IDLE;
  bool accepting = true;
  std::string media;
  double marginMm = -1;
};

PrinterFacts AskPrinter(const Connection& c, const std::string& uri) {
  PrinterFacts facts;
  Ipp request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri);
  static const char* const kWanted[] = {"printer-state",
                                        "printer-is-accepting-jobs",
                                        "media-default",
                                        "media-bottom-margin-supported",
                                        "media-left-margin-supported",
                                        "media-right-margin-supported",
                                        "media-top-margin-supported"};
  Cups().ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  const Ipp response = Send(c, std::move(request), ResourceOf(uri));
  if (response == nullptr || ServerTrouble(Cups().ippGetStatusCode(response.get()))) return facts;
  facts.answered = true;
  if (Cups().ippGetStatusCode(response.get()) == IPP_STATUS_ERROR_NOT_FOUND) return facts;
  facts.found = true;
  if (ipp_attribute_t* a = Cups().ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
    facts.state = Cups().ippGetInteger(a, 0);
  if (ipp_attribute_t* a = Cups().ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
    facts.accepting = Cups().ippGetBoolean(a, 0) != 0;
  if (ipp_attribute_t* a = Cups().ippFindAttribute(response.get(), "media-default", IPP_TAG_ZERO)) {
    if (const char* m = Cups().ippGetString(a, 0, nullptr)) facts.media = m;
  }
  // The largest margin any edge needs, in hundredths of a millimetre: the
  // window is centred, so one margin all round loses nothing.
  for (const char* name : {"media-bottom-margin-supported", "media-left-margin-supported",
                           "media-right-margin-supported", "media-top-margin-supported"}) {
    if (ipp_attribute_t* a = Cups().ippFindAttribute(response.get(), name, IPP_TAG_INTEGER))
      for (int i = 0; i < Cups().ippGetCount(a); ++i)
        facts.marginMm = std::max(facts.marginMm, Cups().ippGetInteger(a, i) / 100.0);
  }
  return facts;
}

// A local print server whose socket does not exist is not installed or not
// set up at all: that is no printer, not a server that stopped answering
// (one that died leaves its socket behind).
bool NoLocalServer() {
  const char* server = Cups().cupsServer();
  struct stat st;
  return server != nullptr && server[0] == '/' && stat(server, &st) != 0 && errno == ENOENT;
}

void CancelJob(const Connection& c, const std::string& uri, int job) {
  Ipp request = NewRequest(IPP_OP_CANCEL_JOB, uri);
  Cups().ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  Send(c, std::move(request), ResourceOf(uri));
}

SubmitResult RefusalOf(ipp_status_t status) {
  if (ServerTrouble(status)) return SubmitResult::NotAnswering;
  if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return SubmitResult::Stopped;
  if (status == IPP_STATUS_ERROR_NOT_FOUND) return SubmitResult::NoPrinter;
  return SubmitResult::Refused;
}

}  // namespace

// What every worker thread sets up for itself: libcups keeps these per thread.
void PrepareThread() {
  if (LoadedCups() == nullptr) return;
  // A server that goes away in the middle of a request must not end the
  // program with SIGPIPE; the write fails instead.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  Cups().cupsSetPasswordCB2(NoPassword, nullptr);
}

CheckAnswer CheckNow(milliseconds answer) {
  CheckAnswer out;
  if (LoadedCups() == nullptr) {
    out.kind = PrinterStatus::Kind::NoPrinter;
    return out;
  }
  if (NoLocalServer()) {
    out.kind = PrinterStatus::Kind::NoPrinter;
    return out;
  }
  const Connection c(Clock::now() + answer);
  if (c.http() == nullptr) return out;
  // Whether the server answers at all, before asking it anything that would
  // take its silence for "no printer".
  {
    Ipp request(Cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT));
    Cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                        "printer-name");
    const Ipp response = Send(c, std::move(request), "/");
    if (response == nullptr || ServerTrouble(Cups().ippGetStatusCode(response.get()))) return out;
  }
  // The user's own default (lpoptions, LPDEST, PRINTER) first, then the server's.
  cups_dest_t* dest = Cups().cupsGetNamedDest(c.http(), nullptr, nullptr);
  if (dest == nullptr) {
    const bool trouble = c.TimedOut() || Cups().httpError(c.http()) != 0 || ServerTrouble(Cups().cupsLastError());
    out.kind = trouble ? PrinterStatus::Kind::NotAnswering : PrinterStatus::Kind::NoPrinter;
    return out;
  }
  out.name = dest->name;
  if (const char* uri = Cups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options)) out.uri = uri;
  if (const char* media = Cups().cupsGetOption("media", dest->num_options, dest->options)) out.media = media;
  Cups().cupsFreeDests(1, dest);
  if (out.uri.empty()) {
    char uri[1024];
    Cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", Cups().ippPort(),
                            "/printers/%s", out.name.c_str());
    out.uri = uri;
  }
  const PrinterFacts facts = AskPrinter(c, out.uri);
  if (!facts.answered) {
    out.kind = PrinterStatus::Kind::NotAnswering;
  } else if (!facts.found) {
    out.kind = PrinterStatus::Kind::NoPrinter;
  } else if (facts.state == IPP_PSTATE_STOPPED || !facts.accepting) {
    out.kind = PrinterStatus::Kind::Stopped;
  } else {
    out.kind = PrinterStatus::Kind::Ready;
  }
  if (out.media.empty()) out.media = facts.media;
  out.marginMm = facts.marginMm;
  return out;
}

// Create-Job, then the document; the job id on success (0 otherwise).
SubmitResult SubmitNow(const JobTicket& t, milliseconds answer, int* job_id) {
  *job_id = 0;
  if (LoadedCups() == nullptr) return SubmitResult::NoPrinter;
  const Connection c(Clock::now() + answer);
  if (c.http() == nullptr) return SubmitResult::NotAnswering;
  const std::string resource = ResourceOf(t.uri);

  Ipp create = NewRequest(IPP_OP_CREATE_JOB, t.uri);
  Cups().ippAddString(create.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, t.title.c_str());
  cups_option_t* options = nullptr;
  int count = 0;
  if (!t.media.empty()) count = Cups().cupsAddOption("media", t.media.c_str(), count, &options);
  count = Cups().cupsAddOption("sides", "one-sided", count, &options);
  Cups().cupsEncodeOptions2(create.get(), count, options, IPP_TAG_JOB);
  Cups().cupsFreeOptions(count, options);
  const Ipp created = Send(c, std::move(create), resource);
  if (created == nullptr) return SubmitResult::NotAnswering;
  if (!Succeeded(created)) return RefusalOf(Cups().ippGetStatusCode(created.get()));
  ipp_attribute_t* id = Cups().ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER);
  if (id == nullptr) return SubmitResult::Refused;
  const int job = Cups().ippGetInteger(id, 0);

  Ipp send = NewRequest(IPP_OP_SEND_DOCUMENT, t.uri);
  Cups().ippAddInteger(send.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  Cups().ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, t.title.c_str());
  Cups().ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
  Cups().ippAddBoolean(send.get(), IPP_TAG_OPERATION, "last-document", 1);
  const auto size = static_cast<size_t>(t.pdf.size());
  http_status_t status =
      Cups().cupsSendRequest(c.http(), send.get(), resource.c_str(), Cups().ippLength(send.get()) + size);
  constexpr size_t kChunk = size_t{64} * 1024;
  for (size_t at = 0; status == HTTP_STATUS_CONTINUE && at < size; at += kChunk)
    status = Cups().cupsWriteRequestData(c.http(), t.pdf.constData() + at, std::min(kChunk, size - at));
  Ipp sent;
  if (status == HTTP_STATUS_CONTINUE) sent = Ipp(Cups().cupsGetResponse(c.http(), resource.c_str()));
  if (sent == nullptr || !Succeeded(sent)) {
    const SubmitResult why =
        sent == nullptr ? SubmitResult::NotAnswering : RefusalOf(Cups().ippGetStatusCode(sent.get()));
    // No half job may stay behind at the server, waiting for a document.
    const Connection again(Clock::now() + answer);
    if (again.http() != nullptr) CancelJob(again, t.uri, job);
    return why;
  }
  *job_id = job;
  return SubmitResult::Accepted;
}

// Looks at the job until it has ended or the follow time has run out.
JobResult FollowNow(const std::string& uri, int job, const PrintService::Timing& timing) {
  if (LoadedCups() == nullptr) return JobResult::NotAnswering;
  const Clock::time_point end = Clock::now() + timing.follow;
  Clock::time_point silent_since{};
  bool silent = false;
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= end) return JobResult::NotFinished;
    std::this_thread::sleep_for(std::min<Clock::duration>(timing.poll, end - now));
    const Clock::time_point asked = Clock::now();
    const Connection c(std::min(asked + timing.answer, end + timing.answer));
    Ipp response;
    if (c.http() != nullptr) {
      Ipp request = NewRequest(IPP_OP_GET_JOB_ATTRIBUTES, uri);
      Cups().ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
      static const char* const kWanted[] = {"job-state", "job-state-reasons"};
      Cups().ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                           static_cast<int>(std::size(kWanted)), nullptr, kWanted);
      response = Send(c, std::move(request), ResourceOf(uri));
    }
    if (response == nullptr || ServerTrouble(Cups().ippGetStatusCode(response.get()))) {
      // The server has had the answer time since the first look it left
      // unanswered was sent: a server that holds each look until its
      // deadline is given up after one look, not after two.
      if (!silent) silent_since = asked;
      silent = true;
      if (Clock::now() - silent_since >= timing.answer) return JobResult::NotAnswering;
      continue;
    }
    silent = false;
    // A server that keeps no history forgets finished jobs: nothing to report.
    if (Cups().ippGetStatusCode(response.get()) == IPP_STATUS_ERROR_NOT_FOUND) return JobResult::Completed;
    ipp_attribute_t* state = Cups().ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    switch (state != nullptr ? Cups().ippGetInteger(state, 0) : IPP_JSTATE_PENDING) {
      case IPP_JSTATE_COMPLETED: return JobResult::Completed;
      case IPP_JSTATE_ABORTED: return JobResult::Failed;
      case IPP_JSTATE_CANCELED: return JobResult::Cancelled;
      case IPP_JSTATE_STOPPED: return JobResult::PrinterStopped;
      case IPP_JSTATE_PENDING: {
        // Waiting is normal behind other jobs; waiting at a stopped printer is not.
        const PrinterFacts facts = AskPrinter(c, uri);
        if (facts.found && facts.state == IPP_PSTATE_STOPPED) return JobResult::PrinterStopped;
        if (!facts.answered) {
          // Silent half-way through this look: the clock runs from its start.
          silent = true;
          silent_since = asked;
          if (Clock::now() - silent_since >= timing.answer) return JobResult::NotAnswering;
        }
        break;
      }
      default: break;
    }
  }
}

}  // namespace lesson::ui::print_server
