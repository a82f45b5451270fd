// Presentation mode (--fit): a full-screen stage in the window's green with
// the lesson window in its middle. The scale factor (window_scale.h) makes
// the window as large as the screen allows; on a screen smaller than the
// window the stage holds the window reduced (shrunk_view.h) instead. The
// stage only fills what the aspect leaves over, so the board shows nothing
// but the lesson.
#pragma once

#include <QWidget>

namespace lesson::ui {

class MainWindow;

class PresentationStage : public QWidget {
 public:
  // Takes `shown` (the window, or the view that shows it reduced) in as its
  // child; it keeps its own size.
  PresentationStage(MainWindow& window, QWidget& shown);

  // Full screen on the screen the window would open on.
  void ShowOnScreen();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Centre();
  QWidget& shown_;
};

}  // namespace lesson::ui
