// Application set-up; see app_setup.h.
#include "ui/app/app_setup.h"

#include <fontconfig/fontconfig.h>
#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <utility>

namespace lesson::ui {

bool LoadQtJapanese(QApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        dir)) {
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

QIcon LessonIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/heikousen-%1.png").arg(size), QSize(size, size));
  return icon;
}

namespace {

class AfterPaint : public QObject {
 public:
  AfterPaint(QWidget& widget, std::function<void()> then) : QObject(&widget), then_(std::move(then)) {
    widget.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && then_) {
      // Posted: it runs when the paint has been flushed.
      QTimer::singleShot(0, watched, std::move(then_));
      then_ = nullptr;
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void AfterFirstPaint(QWidget& widget, std::function<void()> then) { new AfterPaint(widget, std::move(then)); }

// Qt's font database takes the configuration fontconfig made current; had it
// asked first, fontconfig would only have read the same files once more.
FontConfigReader::FontConfigReader() : thread_([] { FcInit(); }) {}

FontConfigReader::~FontConfigReader() { Wait(); }

void FontConfigReader::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace lesson::ui
