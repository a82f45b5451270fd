// The canvas: a sunken 2-pixel frame around the drawing area
// (drawing_area.h), drawn in the focus mark while the area has the focus.
#pragma once

#include <QFrame>
#include <functional>

#include "lesson/lesson.h"
#include "ui/canvas/drawing_area.h"

namespace lesson::ui {

class CanvasWidget : public QFrame {
 public:
  CanvasWidget(Lesson& lesson, std::function<void(bool move)> afterEvent, QWidget* parent);
  DrawingArea* area() const { return area_; }
  void Show(const Changes& changes) { area_->Show(changes); }

 protected:
  // While the area has the focus the frame is the focus mark.
  void paintEvent(QPaintEvent* e) override;

 private:
  DrawingArea* area_;
};

}  // namespace lesson::ui
