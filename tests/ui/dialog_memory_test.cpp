// The name dialog and the messages, opened and closed again and again over a
// lesson: nothing of them may stay behind. Measured through the allocator of
// this very process (or the sanitizer's), after a warm-up that lets Qt make
// what it keeps anyway (fonts, styles, translations).
#include <gtest/gtest.h>

#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator (its header comes with clang's runtime only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "lesson/texts.h"
#include "support/fake_platform.h"
#include "ui/print/qt_platform.h"
#include "ui/window/main_window.h"

namespace lesson::ui {
namespace {

// Desktops whose theme puts icons on dialog buttons (X11's generic theme,
// KDE): the offscreen platform's does not, so the test asks for them.
class IconsOnDialogButtons : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// Bytes handed out by the allocator and not yet freed.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Heap growth over `rounds` more runs of `once`, after as many to warm up.
long GrowthOver(int rounds, const std::function<void()>& once) {
  for (int i = 0; i < rounds; ++i) once();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::size_t before = HeapInUse();
  for (int i = 0; i < rounds; ++i) once();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return static_cast<long>(HeapInUse()) - static_cast<long>(before);
}

// Closes each modal window as a user does, with Escape, once its buttons
// have been painted (icons and all): from the event loop, which runs as the
// program's own does while a dialog is open.
class EscapeOncePainted : public QObject {
 public:
  EscapeOncePainted() { qApp->installEventFilter(this); }
  ~EscapeOncePainted() override { qApp->removeEventFilter(this); }
  int closed = 0;

  // Runs the event loop until the next modal window has been closed.
  void AwaitClose() {
    QEventLoop loop;
    loop_ = &loop;
    QTimer giveUp;  // for a dialog that never came
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    giveUp.start(10000);
    loop.exec();
    loop_ = nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (e->type() == QEvent::Paint && button != nullptr && button->window() == QApplication::activeModalWidget() &&
        !pending_) {
      pending_ = true;
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        if (QWidget* modal = QApplication::activeModalWidget()) {
          QTest::keyClick(modal, Qt::Key_Escape);
          ++closed;
          if (loop_ != nullptr) loop_->quit();
        }
      });
    }
    return false;
  }

 private:
  bool pending_ = false;
  QEventLoop* loop_ = nullptr;
};

TEST(DialogMemory, OpeningAndCancellingKeepsNothing) {
  QApplication::setStyle(new IconsOnDialogButtons);
  support::FakePlatform fake;
  MainWindow window(fake);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QtPlatform qt;
  qt.SetWindow(&window);
  EscapeOncePainted escape;
  const std::string_view messages[] = {MessageFor(PrinterCheck::NoPrinter),
                                       MessageFor(PrinterCheck::ServerSilent),
                                       MessageFor(PrinterCheck::PrinterStopped),
                                       MessageFor(PrintOutcome::NotPrepared),
                                       MessageFor(PrintOutcome::Refused),
                                       MessageFor(JobEnd::Failed),
                                       MessageFor(JobEnd::Cancelled),
                                       MessageFor(JobEnd::PrinterStopped),
                                       MessageFor(JobEnd::NotFinished)};
  constexpr int kRounds = 150;
  const long name = GrowthOver(kRounds, [&] {
    qt.AskName(kPrintPrompt, kPrintDialogTitle, [](std::string) {});
    escape.AwaitClose();
  });
  int next = 0;
  const long message = GrowthOver(kRounds, [&] {
    qt.ShowMessage(messages[next++ % std::size(messages)]);
    escape.AwaitClose();
  });
  EXPECT_EQ(escape.closed, 4 * kRounds) << "not every dialog was shown and closed";
  // A few kilobytes come and go in Qt's own pools; a dialog that kept
  // anything would keep it 150 times.
  constexpr long kNoise = 100 * kRounds;
  EXPECT_LT(name, kNoise) << "each name dialog keeps about " << name / kRounds << " bytes";
  EXPECT_LT(message, kNoise) << "each message keeps about " << message / kRounds << " bytes";
}

}  // namespace
}  // namespace lesson::ui
