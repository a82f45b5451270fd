// The lesson's window on screen: one widget per control of the inventory,
// placed and styled from it, and the canvas. It holds no behaviour: a user
// click goes to Lesson::Click; after every forwarded event the window asks
// the lesson what changed (Lesson::TakeChanges) and shows exactly that (Qt
// never decides a check box's or option button's state).
#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

#include "controls/layout_rules.h"
#include "lesson/lesson.h"
#include "ui/canvas/frame_pacer.h"

namespace lesson::ui {

class CanvasWidget;

class MainWindow : public QWidget {
 public:
  static constexpr int kClientWidth = kWindow.width;
  static constexpr int kClientHeight = kWindow.height;

  // Runs start-up (Lesson::Load) before any widget exists, so the window is
  // first shown in the state start-up leaves.
  explicit MainWindow(Platform& platform, QWidget* parent = nullptr);
  // The canvas goes while the lesson is still there: the drawing area tells
  // the lesson when it loses the focus, and hiding the window takes it.
  ~MainWindow() override;

  Lesson& lesson() { return lesson_; }
  // The widget of a control (the canvas frame for the canvas).
  QWidget* widget(Ctl c) const { return widgets_[static_cast<int>(c)]; }
  CanvasWidget* canvas() const { return canvas_; }

  // Shows what changed in the lesson since it was last asked. After an
  // event the pacer calls it: at once when the screen is idle, else with the
  // next refresh (FramePacer).
  void Refresh();
  // Events wait to be shown with the next frame.
  bool framePending() const { return pacer_.pending(); }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Build();
  void OnClick(Ctl c);
  // Whether each button, check box and option button is enabled and shown,
  // as the model has it now, ahead of its frame.
  void FollowClickable();
  void ShowControl(Ctl c);
  // The box a label's caption takes in its font.
  QSize BoxOf(Ctl id, bool bold, const QString& caption);
  // A control's font, regular or bold, made when first asked for.
  const QFont& FontOf(Ctl id, bool bold);

  Lesson lesson_;
  FramePacer pacer_{[this] { Refresh(); }};
  bool watchingScreen_ = false;
  std::array<QWidget*, kControlCount> widgets_{};
  // Each control's font, regular and bold, made once, when the control is
  // first shown: the measures' faces are measured to fit (which the first
  // frame need not wait for while they are hidden), and their captions
  // change at every step of a drag.
  std::array<std::optional<std::array<QFont, 2>>, kControlCount> fonts_{};
  // The sized labels whose caption changed while they were hidden: their box
  // is measured when they are shown.
  std::array<bool, kControlCount> boxDue_{};
  // The boxes of the captions each label has shown, regular and bold: a
  // drag of a vertex sweeps the measures through more numbers than a shared
  // cache of a few recent boxes keeps.
  std::array<std::array<QHash<QString, QSize>, 2>, kControlCount> boxes_{};
  CanvasWidget* canvas_ = nullptr;
};

}  // namespace lesson::ui
