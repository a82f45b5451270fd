// Presentation stage; see presentation.h.
#include "ui/presentation.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "ui/main_window.h"

namespace lesson::ui {

PresentationStage::PresentationStage(MainWindow& window) : window_(window) {
  setObjectName(QStringLiteral("PresentationStage"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, window.palette().color(QPalette::Window));
  setPalette(pal);
  setWindowTitle(window.windowTitle());
  window.setParent(this);
  Centre();
}

void PresentationStage::ShowOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a window manager nothing honours the full-screen state: the
  // geometry is set as well, a pixel larger, since the screen's size in
  // window pixels is rounded down and its last device column would stay bare.
  if (screen != nullptr) setGeometry(screen->geometry().adjusted(0, 0, 1, 1));
  showFullScreen();
  window_.show();
}

void PresentationStage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Centre();
}

void PresentationStage::Centre() {
  const QSize free = size() - window_.size();
  window_.move(std::max(0, free.width() / 2), std::max(0, free.height() / 2));
}

}  // namespace lesson::ui
