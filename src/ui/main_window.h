// The window Form1 on screen: one widget per control of the layout, placed
// and styled from the inventory, and the canvas. It holds no behaviour: a user
// click goes to Form1::Click, then every widget is brought up to date from
// the model (Qt never decides a check box's or option button's state).
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "app/form1.h"
#include "output/platform.h"
#include "ui/frame_pacer.h"

namespace lesson::ui {

class CanvasWidget;

class MainWindow : public QWidget {
 public:
  static constexpr int kClientWidth = 917;
  static constexpr int kClientHeight = 687;

  // Runs start-up (Form1::Load) before any widget exists, so the window is
  // first shown in the state start-up leaves.
  explicit MainWindow(Platform& platform, QWidget* parent = nullptr);

  Form1& form() { return form_; }
  // The widget of a control (the canvas frame for `gamen`).
  QWidget* widget(Ctl c) const { return widgets_[static_cast<int>(c)]; }
  CanvasWidget* canvas() const { return canvas_; }

  // Brings every widget and the canvas up to date with the form. After an
  // event the pacer calls it: at once, or for pointer moves with the next
  // frame (FramePacer).
  void Sync();
  // Pointer moves wait to be shown with the next frame.
  bool framePending() const { return pacer_.pending(); }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Build();
  void OnClick(Ctl c);
  void SyncControl(Ctl c);

  Form1 form_;
  FramePacer pacer_{[this] { Sync(); }};
  bool watchingScreen_ = false;
  std::array<QWidget*, kControlCount> widgets_{};
  // The model state each widget last showed: Sync runs after every pointer
  // move, and most controls never change during a drag, so plain values are
  // compared first and Qt is asked nothing for an unchanged control.
  std::array<std::optional<Control>, kControlCount> shown_{};
  std::optional<std::string> shownTitle_;
  CanvasWidget* canvas_ = nullptr;
};

}  // namespace lesson::ui
