// Presentation mode (--fit): a full-screen stage in the window's green with
// the lesson window in its middle. The scale factor (window_scale.h) makes
// the window as large as the screen allows; the stage only fills what the
// aspect leaves over, so the board shows nothing but the lesson.
#pragma once

#include <QWidget>

namespace lesson::ui {

class MainWindow;

class PresentationStage : public QWidget {
 public:
  // Takes the window in as its child; the window keeps its own size.
  explicit PresentationStage(MainWindow& window);

  // Full screen on the screen the window would open on.
  void ShowOnScreen();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Centre();
  MainWindow& window_;
};

}  // namespace lesson::ui
