#include "harness/cups.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

namespace {

// The backend: with no arguments it lists its device; with a job it copies
// the data (from the file argument or stdin) and the options next to it.
// The rename makes the job appear whole. ?fail=N in the URI makes it fail
// with exit code N; ?hang makes it wait for ever, as a printer that never
// takes the data does.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture to a folder"'; exit 0; fi
uri=${DEVICE_URI#capture:}
dir=${uri%%\?*}
case "$uri" in *\?fail=*) echo "ERROR: told to fail" >&2; exit "${uri##*fail=}";; esac
case "$uri" in *\?hang) echo "INFO: waiting for the printer" >&2; exec sleep 3600;; esac
printf '%s\n' "$5" > "$dir/job-$1.options"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/job-$1.part" || exit 1
mv "$dir/job-$1.part" "$dir/job-$1.data"
exit 0
)";

// A colour printer that takes PDF as it comes ("-": no filter runs), so the
// job reaches the backend exactly as the program sent it. A queue without
// any description would tell the program it prints in grey only.
constexpr const char* kColourPdfPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "CAPTURE.PPD"
*Manufacturer: "Test"
*Product: "(Capture)"
*ModelName: "Capture Colour PDF"
*ShortNickName: "Capture Colour PDF"
*NickName: "Capture Colour PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*OpenUI *ColorModel/Color Mode: PickOne
*OrderDependency: 10 AnySetup *ColorModel
*DefaultColorModel: RGB
*ColorModel RGB/Colour: ""
*ColorModel Gray/Grayscale: ""
*CloseUI: *ColorModel
)ppd";

}  // namespace

CupsServer::CupsServer(const std::string& work_dir) {
  root_ = work_dir + "/cups";
  socket_ = root_ + "/cups.sock";
  jobs_ = root_ + "/jobs";
  for (const char* d : {"", "/conf", "/state", "/cache", "/spool", "/tmp", "/log", "/bin", "/bin/backend", "/jobs"})
    fs::create_directories(root_ + d);
  // The scheduler's helpers, except the backends, are the installed ones.
  for (const char* d : {"filter", "daemon", "cgi-bin", "monitor", "notifier", "driver"})
    if (fs::exists(std::string("/usr/lib/cups/") + d))
      fs::create_symlink(std::string("/usr/lib/cups/") + d, root_ + "/bin/" + d);
  // Mode 0700 and owned by root: the scheduler runs the backend as root, so
  // it can write into the jobs folder.
  WriteFile(root_ + "/bin/backend/capture", kCaptureBackend, 0700);

  WriteFile(root_ + "/conf/cupsd.conf", "Listen " + socket_ +
                                            "\n"
                                            "LogLevel info\n"
                                            "WebInterface No\n"
                                            "Browsing No\n"
                                            "DefaultAuthType None\n"
                                            "JobRetryLimit 0\n"
                                            "ErrorPolicy abort-job\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                            "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                            "</Policy>\n");
  // As root the scheduler keeps its unprivileged user (lp) for filters;
  // only the system group has to be one that exists everywhere.
  WriteFile(root_ + "/conf/cups-files.conf",
            "ServerRoot " + root_ + "/conf\nStateDir " + root_ + "/state\nCacheDir " + root_ + "/cache\nRequestRoot " +
                root_ + "/spool\nTempDir " + root_ + "/tmp\nServerBin " + root_ +
                "/bin\nDataDir /usr/share/cups\nAccessLog " + root_ + "/log/access_log\nErrorLog " + root_ +
                "/log/error_log\nPageLog " + root_ +
                "/log/page_log\nSystemGroup root\nSandboxing Relaxed\nFileDevice No\n");
  cupsd_ = std::make_unique<Child>(
      std::vector<std::string>{"cupsd", "-f", "-c", root_ + "/conf/cupsd.conf", "-s", root_ + "/conf/cups-files.conf"},
      Env{}, root_ + "/log/cupsd.out");
  const bool up = WaitUntil(
      [&] {
        return !cupsd_->Running() || Client({"lpstat", "-r"}).output.find("is running") != std::string::npos;
      },
      std::chrono::seconds(20));
  if (!up || !cupsd_->Running())
    throw std::runtime_error("the private CUPS scheduler did not start: " + ReadFile(root_ + "/log/cupsd.out") +
                             ErrorLog());
}

CupsServer::~CupsServer() {
  Thaw();
  cupsd_.reset();
}

RunResult CupsServer::Client(const std::vector<std::string>& argv) {
  return Run(argv, Env{{"CUPS_SERVER=" + socket_, "HOME=" + root_, "LC_ALL=C"}});
}

void CupsServer::AddCaptureQueue(const std::string& name, bool as_default, int fail_with) {
  std::string uri = "capture:" + jobs_;
  if (fail_with != 0) uri += "?fail=" + std::to_string(fail_with);
  AddQueue(name, uri, as_default);
}

void CupsServer::AddHangingQueue(const std::string& name, bool as_default) {
  AddQueue(name, "capture:" + jobs_ + "?hang", as_default);
}

void CupsServer::AddQueue(const std::string& name, const std::string& uri, bool as_default) {
  const std::string ppd = root_ + "/" + name + ".ppd";
  WriteFile(ppd, kColourPdfPpd);
  auto r = Client({"lpadmin", "-p", name, "-E", "-v", uri, "-P", ppd});
  if (r.exit_code != 0) throw std::runtime_error("lpadmin -p " + name + " failed: " + r.output + ErrorLog());
  if (as_default) {
    r = Client({"lpadmin", "-d", name});
    if (r.exit_code != 0) throw std::runtime_error("lpadmin -d " + name + " failed: " + r.output);
  }
}

void CupsServer::Disable(const std::string& name) {
  const auto r = Client({"cupsdisable", name});
  if (r.exit_code != 0) throw std::runtime_error("cupsdisable failed: " + r.output);
}

void CupsServer::Reject(const std::string& name) {
  const auto r = Client({"cupsreject", name});
  if (r.exit_code != 0) throw std::runtime_error("cupsreject failed: " + r.output);
}

void CupsServer::DenyEveryone(const std::string& name) {
  const auto r = Client({"lpadmin", "-p", name, "-u", "allow:root"});
  if (r.exit_code != 0) throw std::runtime_error("lpadmin -u allow:root failed: " + r.output);
}

void CupsServer::CancelAll(const std::string& name) {
  const auto r = Client({"cancel", "-a", name});
  if (r.exit_code != 0) throw std::runtime_error("cancel -a failed: " + r.output);
}

namespace {
int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
}  // namespace

int CupsServer::PendingJobs(const std::string& name) { return CountLines(Client({"lpstat", "-o", name}).output); }

int CupsServer::CompletedJobs() { return CountLines(Client({"lpstat", "-W", "completed", "-o"}).output); }

void CupsServer::Freeze() {
  if (kill(cupsd_->pid(), SIGSTOP) != 0) throw std::runtime_error("cannot stop the scheduler");
  frozen_ = true;
}

void CupsServer::Thaw() {
  if (frozen_ && cupsd_ != nullptr && cupsd_->pid() > 0) kill(cupsd_->pid(), SIGCONT);
  frozen_ = false;
}

void CupsServer::Kill() {
  const pid_t pid = cupsd_->pid();
  kill(-pid, SIGKILL);
  WaitUntil([&] { return !cupsd_->Running(); }, std::chrono::seconds(5));
  frozen_ = false;
}

std::vector<std::string> CupsServer::CapturedJobs() const {
  std::vector<std::pair<int, std::string>> jobs;
  for (const auto& e : fs::directory_iterator(jobs_)) {
    const std::string f = e.path().filename().string();
    if (f.rfind("job-", 0) == 0 && e.path().extension() == ".data")
      jobs.emplace_back(std::stoi(f.substr(4)), e.path().string());
  }
  std::sort(jobs.begin(), jobs.end());
  std::vector<std::string> out;
  for (auto& j : jobs) out.push_back(j.second);
  return out;
}

bool CupsServer::WaitForJobs(size_t n) {
  // Generous: the program renders the page before it sends it, which takes
  // seconds on a loaded machine (longer still with a very long name).
  return WaitUntil([&] { return CapturedJobs().size() >= n; }, std::chrono::seconds(90));
}

std::string CupsServer::ErrorLog() const { return ReadFile(root_ + "/log/error_log"); }

}  // namespace e2e
