#include "lesson/lesson.h"

#include <utility>

#include "figure/marks.h"
#include "lesson/texts.h"

namespace lesson {

Lesson::Lesson(Platform* platform)
    : controls([this](Ctl c) { OnClick(c); }),
      platform_(platform),
      canvas_(fig::kCanvasWidth, fig::kCanvasHeight),
      self_(std::make_shared<Lesson*>(this)) {}

Lesson::~Lesson() = default;

void Lesson::Load() {
  title = std::string(kWindowTitle);
  BuildGrid(overlay);
  for (int i = 0; i < 3; ++i) {
    controls[AngleName(i)].visible = false;
    controls[MeasureLabel(i)].visible = false;
    controls[DegreeLabel(i)].visible = false;
  }
  measuresShown = false;
  controls.SelectOption(PenOption(0));
  controls.SelectOption(LineColourOption(3));
  InitialScreen();
}

void Lesson::InitialScreen() {
  Settle();
  tools.penWidth = 3;
  canvas_.raster.Clear();
  overlay.eraserCursor.visible = false;
  controls[Ctl::GridButton].bold = false;
  for (int i = 0; i < 8; ++i) controls[PenOption(i)].enabled = false;
  for (int i = 0; i < 4; ++i) controls[LineColourOption(i)].enabled = false;
  for (int i = 0; i < 5; ++i) controls.SetChecked(SlotBox(i), false);
  controls[Ctl::MemoButton].bold = false;
  controls[Ctl::GridButton].bold = false;
  controls[Ctl::LineToolButton].bold = false;

  tools.mode = Mode::Figure;
  tools.lineSlot = 0;
  tools.dragTarget = Vertex::None;
  GridOff();

  figure.MoveToStart();
  MeasureAngles();
  DrawAngleMarks();
  PlaceFigure(figure, overlay);

  for (LineObject& l : overlay.lineSlots) l.x1 = l.x2 = fig::kParkedX;
  for (int i = 0; i < 3; ++i) overlay.Construction(i).visible = false;
}

void Lesson::MeasureAngles() {
  lesson::MeasureAngles(figure);
  controls[MeasureLabel(0)].caption = MeasureCaption(figure.measures.a);
  controls[MeasureLabel(1)].caption = MeasureCaption(figure.measures.b);
  controls[MeasureLabel(2)].caption = MeasureCaption(figure.measures.c);
}

void Lesson::DrawAngleMarks() {
  Settle();
  PaintMarks(canvas_, figure);
  PlaceMarkLetters(figure, overlay);
}

void Lesson::UpdateConstructions() {
  const std::array<bool, 3> withdrawn = PlaceConstructions(figure, overlay);
  for (int i = 0; i < 3; ++i) {
    if (withdrawn[static_cast<std::size_t>(i)]) controls.SetChecked(ConstructionBox(i), false);
  }
}

// --- Controls ---------------------------------------------------------------

void Lesson::Click(Ctl c) {
  EndGesture();
  EndKeyChoice();  // the keys' vertex too
  Settle();
  controls.Click(c);
}

void Lesson::SetChecked(Ctl checkBox, bool checked) {
  Settle();
  controls.SetChecked(checkBox, checked);
}

void Lesson::SelectOption(Ctl option) {
  Settle();
  controls.SelectOption(option);
}

void Lesson::OnClick(Ctl c) {
  if (const auto e = ElementOf(c)) {
    switch (e->first) {
      case Ctl::PenThinRed: return ChoosePen(e->index);
      case Ctl::LineRed: return ChooseLineColour(e->index);
      case Ctl::Slot1: return SlotBoxClicked(e->index);
      case Ctl::ConstructionD: return ConstructionBoxClicked(e->index);
      default: return;
    }
  }
  switch (c) {
    case Ctl::ResetButton: return InitialScreen();
    case Ctl::ExitButton: return Exit();
    case Ctl::MemoButton: return ToggleMemoMode();
    case Ctl::GridButton: return ToggleGrid();
    case Ctl::LineToolButton: return ToggleLineTool();
    case Ctl::PrintButton: return Print();
    case Ctl::MeasuresBox: return ToggleMeasures();
    default: return;  // "nonClear" is only read; labels and the canvas have no click
  }
}

// --- Click behaviours -----------------------------------------------------

void Lesson::ToggleMemoMode() {
  if (tools.mode != Mode::Memo) {
    for (int i = 0; i < 8; ++i) controls[PenOption(i)].enabled = true;
    for (int i = 0; i < 4; ++i) controls[LineColourOption(i)].enabled = false;
    controls.SelectOption(PenOption(0));  // every switch-on starts with the thin red pen
    tools.mode = Mode::Memo;
    controls[Ctl::MemoButton].bold = true;
    controls[Ctl::LineToolButton].bold = false;
  } else {
    for (int i = 0; i < 8; ++i) controls[PenOption(i)].enabled = false;
    tools.mode = Mode::Figure;
    controls[Ctl::MemoButton].bold = false;
    overlay.eraserCursor.visible = false;
  }
}

void Lesson::ChoosePen(int option) {
  overlay.eraserCursor.visible = false;
  const Pen& pen = PenOf(option);
  tools.penColour = pen.colour;
  tools.penWidth = pen.width;
  if (pen.eraser) {
    overlay.eraserCursor.visible = true;
    overlay.eraserCursor.width = pen.width;
    overlay.eraserCursor.height = pen.width;
  }
}

void Lesson::FindFreeSlot() {
  tools.lineSlot = 0;
  for (int i = 0; i < 5; ++i) {
    if (!controls[SlotBox(i)].checked) {
      tools.lineSlot = i + 1;
      return;
    }
  }
}

void Lesson::ToggleLineTool() {
  if (tools.mode != Mode::Line) {
    FindFreeSlot();
    if (tools.lineSlot == 0) return;  // every slot taken: the tool stays off
    for (int i = 0; i < 4; ++i) controls[LineColourOption(i)].enabled = true;
    for (int i = 0; i < 8; ++i) controls[PenOption(i)].enabled = false;
    controls.SelectOption(LineColourOption(3));  // every switch-on starts in black
    tools.mode = Mode::Line;
    controls[Ctl::LineToolButton].bold = true;
    controls[Ctl::MemoButton].bold = false;
    overlay.eraserCursor.visible = false;
  } else {
    for (int i = 0; i < 4; ++i) controls[LineColourOption(i)].enabled = false;
    tools.mode = Mode::Figure;
    controls[Ctl::LineToolButton].bold = false;
  }
}

void Lesson::ChooseLineColour(int option) {
  overlay.eraserCursor.visible = false;
  tools.lineColour = LineColourOf(option);
}

void Lesson::SlotBoxClicked(int slot) {
  if (!controls[SlotBox(slot)].checked) {
    LineObject& l = overlay.lineSlots[static_cast<std::size_t>(slot)];
    l.x1 = fig::kParkedX;
    l.x2 = fig::kParkedX;
  }
}

void Lesson::FinishLine() {
  controls.SetChecked(SlotBox(tools.lineSlot - 1), true);
  tools.lineDrawing = false;
  FindFreeSlot();
  if (tools.lineSlot == 0) ToggleLineTool();  // the last slot is filled: the tool switches itself off
}

void Lesson::GridOff() {
  ShowGrid(overlay, false);
  controls[Ctl::GridButton].bold = false;
  tools.gridOn = false;
}

void Lesson::ToggleGrid() {
  if (!tools.gridOn) {
    ShowGrid(overlay, true);
    controls[Ctl::GridButton].bold = true;
    tools.gridOn = true;
  } else {
    GridOff();
  }
}

void Lesson::ToggleMeasures() {
  const bool show = !measuresShown;
  for (int i = 0; i < 3; ++i) {
    controls[AngleName(i)].visible = show;
    controls[MeasureLabel(i)].visible = show;
    controls[DegreeLabel(i)].visible = show;
  }
  if (show) MeasureAngles();
  measuresShown = show;
}

void Lesson::ConstructionBoxClicked(int construction) {
  const bool checked = controls[ConstructionBox(construction)].checked;
  overlay.Construction(construction).visible = checked;
  overlay.VertexLetter(3 + construction).visible = checked;
  if (checked) UpdateConstructions();
}

void Lesson::Exit() {
  if (platform_ != nullptr) platform_->Quit();
}

// The name, then the printer, then the name label and the background, then
// the job; each step waits for the platform's answer, and "印刷" takes no
// second job until the job has been handed over. Each fault is told once, by
// its cause. A continuation that comes after the lesson is gone does nothing.
void Lesson::Print() {
  if (platform_ == nullptr || printing_) return;
  printing_ = true;
  const std::weak_ptr<Lesson*> self = self_;
  platform_->AskName(kPrintPrompt, kPrintDialogTitle, [self](std::string name) {
    const auto alive = self.lock();
    if (!alive) return;
    Lesson& l = **alive;
    if (name.empty()) {
      l.printing_ = false;
      return;
    }
    l.platform_->CheckPrinter([self, name = std::move(name)](PrinterCheck check) {
      const auto alive = self.lock();
      if (!alive) return;
      Lesson& l = **alive;
      // Nothing changes when there is nowhere to print.
      if (check != PrinterCheck::Ready) {
        l.printing_ = false;
        l.platform_->ShowMessage(MessageFor(check));
        return;
      }
      l.Settle();
      l.overlay.nameLabel.caption = std::string(kNamePrefix) + name;
      l.canvas_.raster.SetBackgroundFromRaster();
      l.platform_->PrintWindow(
          [self](PrintOutcome outcome) {
            const auto alive = self.lock();
            if (!alive) return;
            Lesson& l = **alive;
            l.printing_ = false;
            if (outcome != PrintOutcome::Accepted) l.platform_->ShowMessage(MessageFor(outcome));
          },
          [self](JobEnd end) {
            const auto alive = self.lock();
            if (!alive) return;
            if (end != JobEnd::Completed) (**alive).platform_->ShowMessage(MessageFor(end));
          });
    });
  });
}

// --- Deferred painting ------------------------------------------------------

void Lesson::Settle() const {
  if (!marksPending_) return;
  marksPending_ = false;
  canvas_.raster.Clear();
  PaintMarks(canvas_, figure);
}

const Raster& Lesson::raster() const {
  Settle();
  return canvas_.raster;
}

Canvas& Lesson::canvas() {
  Settle();
  return canvas_;
}

}  // namespace lesson
