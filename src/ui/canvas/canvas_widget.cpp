// The canvas's frame; see canvas_widget.h.
#include "ui/canvas/canvas_widget.h"

#include <QPainter>
#include <utility>

#include "controls/layout_rules.h"
#include "ui/window/convert.h"

namespace lesson::ui {

CanvasWidget::CanvasWidget(Lesson& lesson, std::function<void(bool move)> afterEvent, QWidget* parent)
    : QFrame(parent) {
  setObjectName(ToQString(LayoutOf(Ctl::Canvas).name));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kWindow.canvasFrame);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  area_ = new DrawingArea(lesson, std::move(afterEvent), this);
  area_->move(kWindow.canvasFrame, kWindow.canvasFrame);
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
  if (!area_->hasFocus()) return QFrame::paintEvent(e);
  QPainter p(this);
  const QColor mark = ToQColor(kFocusMark);
  const QRect r = rect();
  const int kFrame = kWindow.canvasFrame;
  p.fillRect(QRect(r.left(), r.top(), r.width(), kFrame), mark);
  p.fillRect(QRect(r.left(), r.bottom() - kFrame + 1, r.width(), kFrame), mark);
  p.fillRect(QRect(r.left(), r.top(), kFrame, r.height()), mark);
  p.fillRect(QRect(r.right() - kFrame + 1, r.top(), kFrame, r.height()), mark);
}

}  // namespace lesson::ui