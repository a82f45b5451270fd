// The display guard; see display_guard.h.
#include "ui/app/display_guard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/app/command_line.h"

namespace lesson::ui {

namespace {

struct Held {
  QtMsgType type;
  std::string category, file, function;
  int line;
  QString text;
};

QtMessageHandler previous = nullptr;
std::vector<Held>* held = nullptr;
// Standard error as it was, and the memory file that stands in for it.
int realError = -1, heldError = -1;

QString FirstLine(const QString& text) { return text.section(QLatin1Char('\n'), 0, 0).trimmed(); }

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Standard error back where it was; what was written to it meanwhile, if
// it is to go out, goes out first.
void RestoreError(bool replay) {
  if (realError < 0) return;
  std::fflush(stderr);
  if (replay) {
    char buffer[4096];
    ::lseek(heldError, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(heldError, buffer, sizeof buffer)) > 0;)
      WriteAll(realError, buffer, static_cast<std::size_t>(n));
  }
  ::dup2(realError, STDERR_FILENO);
  ::close(realError);
  ::close(heldError);
  realError = heldError = -1;
}

void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (previous != nullptr) {
    previous(type, context, text);
    return;
  }
  const QByteArray line = (text + QLatin1Char('\n')).toLocal8Bit();
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
}

QString Variable(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Why the plugin of one kind of display could not start, in the user's terms.
QString CauseFor(const QString& plugin) {
  if (plugin.startsWith(QLatin1String("wayland"))) {
    const QString socket = Variable("WAYLAND_DISPLAY");
    if (Variable("XDG_RUNTIME_DIR").isEmpty())
      return QStringLiteral("no Wayland compositor: XDG_RUNTIME_DIR is not set");
    return QStringLiteral("no Wayland compositor at %1")
        .arg(socket.isEmpty() ? QStringLiteral("wayland-0 (WAYLAND_DISPLAY is not set)") : socket);
  }
  if (plugin == QLatin1String("xcb")) {
    const QString display = Variable("DISPLAY");
    if (display.isEmpty()) return QStringLiteral("no X display: DISPLAY is not set");
    return QStringLiteral("no X server at DISPLAY %1").arg(display);
  }
  return {};
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Each plugin Qt tried and could not start says so; the fatal message
    // itself is only the conclusion.
    static const QRegularExpression notLoaded(QStringLiteral("Could not load the Qt platform plugin \"([^\"]+)\""));
    QStringList causes;
    for (const Held& h : *held) {
      const QRegularExpressionMatch m = notLoaded.match(h.text);
      if (!m.hasMatch()) continue;
      const QString cause = CauseFor(m.captured(1));
      if (!cause.isEmpty() && !causes.contains(cause)) causes << cause;
    }
    if (causes.isEmpty()) {
      // Another platform: what it said first is the reason.
      QString reason = FirstLine(text);
      for (const Held& h : *held) {
        if (!h.text.isEmpty()) {
          reason = FirstLine(h.text);
          break;
        }
      }
      causes << reason;
    }
    RestoreError(false);
    const QByteArray line = QStringLiteral("heikousen: no display to show the window on (%1)\n")
                                .arg(causes.join(QStringLiteral("; ")))
                                .toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    // Nothing was created that needs ending; the sanitizers' leak check
    // would only report what Qt's half-made start-up left.
    std::_Exit(kExitNoDisplay);
  }
  held->push_back({type, context.category != nullptr ? context.category : "",
                   context.file != nullptr ? context.file : "", context.function != nullptr ? context.function : "",
                   context.line, text});
}

}  // namespace

DisplayGuard::DisplayGuard() {
  held = new std::vector<Held>;
  previous = qInstallMessageHandler(Hold);
  std::fflush(stderr);
  heldError = ::memfd_create("heikousen-start", MFD_CLOEXEC);
  if (heldError >= 0) {
    realError = ::dup(STDERR_FILENO);
    if (realError < 0 || ::dup2(heldError, STDERR_FILENO) < 0) {
      if (realError >= 0) ::close(realError);
      ::close(heldError);
      realError = heldError = -1;
    }
  }
}

DisplayGuard::~DisplayGuard() {
  RestoreError(true);
  qInstallMessageHandler(previous);
  for (const Held& h : *held) {
    const QMessageLogContext context(h.file.c_str(), h.line, h.function.c_str(), h.category.c_str());
    Pass(h.type, context, h.text);
  }
  delete held;
  held = nullptr;
}

}  // namespace lesson::ui
