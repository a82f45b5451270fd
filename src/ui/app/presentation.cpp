// Presentation stage; see presentation.h.
#include "ui/app/presentation.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "ui/window/main_window.h"

namespace lesson::ui {

PresentationStage::PresentationStage(MainWindow& window, QWidget& shown) : shown_(shown) {
  setObjectName(QStringLiteral("PresentationStage"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, window.palette().color(QPalette::Window));
  setPalette(pal);
  setWindowTitle(window.windowTitle());
  shown.setParent(this);
  Centre();
}

void PresentationStage::ShowOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a window manager nothing honours the full-screen state: the
  // geometry is set as well, the screen's own (the factor was chosen so
  // that it comes back to the screen's device pixels exactly).
  if (screen != nullptr) setGeometry(screen->geometry());
  showFullScreen();
  shown_.show();
}

void PresentationStage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Centre();
}

void PresentationStage::Centre() {
  const QSize free = size() - shown_.size();
  shown_.move(std::max(0, free.width() / 2), std::max(0, free.height() / 2));
}

}  // namespace lesson::ui
