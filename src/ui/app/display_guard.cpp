// The display guard; see display_guard.h.
#include "ui/app/display_guard.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

QString FirstLine(const QString& text) { return text.section(QLatin1Char('\n'), 0, 0).trimmed(); }

void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (previous != nullptr) {
    previous(type, context, text);
    return;
  }
  const QByteArray line = (text + QLatin1Char('\n')).toLocal8Bit();
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // What Qt said first (e.g. "could not connect to display :3") is the
    // reason; its fatal message is only the conclusion.
    QString reason = FirstLine(text);
    for (const Held& h : *held) {
      if (!h.text.isEmpty()) {
        reason = FirstLine(h.text);
        break;
      }
    }
    const QByteArray line = QStringLiteral("heikousen: no display to show the window on (%1)\n").arg(reason).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    // Nothing was created that needs ending; the sanitizers' leak check
    // would only report what Qt's half-made start-up left.
    std::_Exit(kExitNoDisplay);
  }
  const char* category = context.category != nullptr ? context.category : "";
  if (std::strncmp(category, "qt.qpa", 6) == 0) {
    held->push_back({type, category, context.file != nullptr ? context.file : "",
                     context.function != nullptr ? context.function : "", context.line, text});
    return;
  }
  Pass(type, context, text);
}

}  // namespace

DisplayGuard::DisplayGuard() {
  held = new std::vector<Held>;
  previous = qInstallMessageHandler(Hold);
}

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(previous);
  for (const Held& h : *held) {
    const QMessageLogContext context(h.file.c_str(), h.line, h.function.c_str(), h.category.c_str());
    Pass(h.type, context, h.text);
  }
  delete held;
  held = nullptr;
}

}  // namespace lesson::ui
