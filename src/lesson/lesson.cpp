/*
 * Connects the controls, the figure, the drawing tools and the platform. A click from the shell
 * first ends any gesture and key choice and settles owed painting, then goes to the controls,
 * whose callback OnClick dispatches it to one behaviour. The behaviours share tools_.mode, which
 * holds one mode at a time, so switching on the memo pen or the line tool replaces the other.
 * Painting of the marks may be owed through marksPending_, and Settle pays it before code that
 * relies on the raster. Printing runs as a chain of platform callbacks that may outlive the
 * lesson.
 */
#include "lesson/lesson.h"

#include <utility>

#include "figure/marks.h"
#include "lesson/texts.h"
#include "tools/placement.h"

namespace lesson {

// self_ holds the address of this object for callbacks that finish later. They keep weak
// references to it, which expire when the lesson and its self_ are destroyed.
Lesson::Lesson(Platform* platform)
    : platform_(platform),
      controls_([this](Ctl c) { OnClick(c); }),
      canvas_(fig::kCanvasWidth, fig::kCanvasHeight),
      self_(std::make_shared<Lesson*>(this)) {}

Lesson::~Lesson() = default;

void Lesson::Load() {
  title_ = std::string(kWindowTitle);
  BuildGrid(overlay_);
  // TakeChanges skips the grid lines in its comparison unless this flag, a fresh record or an
  // opened overlay asks for them, so code that writes the grid has to set it.
  gridWritten_ = true;
  for (int i = 0; i < 3; ++i) {
    controls_[AngleName(i)].visible = false;
    controls_[MeasureLabel(i)].visible = false;
    controls_[DegreeLabel(i)].visible = false;
  }
  // Kept in step with the labels hidden above, since ToggleMeasures decides by this flag alone.
  measuresShown_ = false;
  controls_.SelectOption(PenOption(0));
  controls_.SelectOption(LineColourOption(3));
  InitialScreen();
}

void Lesson::InitialScreen() {
  // Pays an owed repaint while the old figure still stands, so that none is left over to clear the
  // raster once the new picture is begun.
  Settle();
  tools_.penWidth = 3;
  canvas_.raster.Clear();
  overlay_.eraserCursor.visible = false;
  controls_[Ctl::GridButton].bold = false;
  for (int i = 0; i < 8; ++i) controls_[PenOption(i)].enabled = false;
  for (int i = 0; i < 4; ++i) controls_[LineColourOption(i)].enabled = false;
  for (int i = 0; i < 5; ++i) controls_.SetChecked(SlotBox(i), false);
  controls_[Ctl::MemoButton].bold = false;
  controls_[Ctl::GridButton].bold = false;
  controls_[Ctl::LineToolButton].bold = false;

  tools_.mode = Mode::Figure;
  tools_.lineSlot = 0;
  tools_.dragTarget = Vertex::None;
  GridOff();

  // The measures, marks and overlay positions are all taken from figure_, so it has to be moved
  // first.
  figure_.MoveToStart();
  MeasureAngles();
  DrawAngleMarks();
  PlaceFigure(figure_, overlay_);

  // Giving both ends the same parked x puts a slot's line away; SlotBoxClicked does the same for a
  // single slot.
  for (LineObject& l : overlay_.lineSlots) l.x1 = l.x2 = fig::kParkedX;
  for (int i = 0; i < 3; ++i) overlay_.Construction(i).visible = false;
}

void Lesson::MeasureAngles() {
  // The qualifier is needed: inside the class the bare name finds this member and hides the free
  // function.
  lesson::MeasureAngles(figure_);
  controls_[MeasureLabel(0)].caption = MeasureCaption(figure_.measures.a);
  controls_[MeasureLabel(1)].caption = MeasureCaption(figure_.measures.b);
  controls_[MeasureLabel(2)].caption = MeasureCaption(figure_.measures.c);
}

void Lesson::DrawAngleMarks() {
  // An owed repaint left until later would clear the raster after these marks were painted, taking
  // any traces with it.
  Settle();
  PaintMarks(canvas_, figure_);
  PlaceMarkLetters(figure_, overlay_);
}

void Lesson::UpdateConstructions() {
  // A withdrawn construction gets its box unchecked. A click that this raises finds the box
  // unchecked, so ConstructionBoxClicked does not come back here.
  const std::array<bool, 3> withdrawn = PlaceConstructions(figure_, overlay_);
  for (int i = 0; i < 3; ++i) {
    if (withdrawn[static_cast<std::size_t>(i)]) controls_.SetChecked(ConstructionBox(i), false);
  }
}

// --- Controls ---------------------------------------------------------------

void Lesson::Click(Ctl c) {
  // The gesture and the key choice end before the control acts, because the click may change the
  // mode or move the figure they refer to.
  EndGesture();
  EndKeyChoice();  // the keys' vertex too
  Settle();
  controls_.Click(c);
}

void Lesson::SetChecked(Ctl checkBox, bool checked) {
  Settle();
  controls_.SetChecked(checkBox, checked);
}

void Lesson::SelectOption(Ctl option) {
  Settle();
  controls_.SelectOption(option);
}

void Lesson::OnClick(Ctl c) {
  // A control that belongs to a group is handled through the group's first member and its index,
  // so one case serves the whole group: SlotBox(2) arrives as Slot1 with index 2.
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
  // Tests for Memo rather than for Figure, so a click while the line tool is on switches straight
  // over to the pen.
  if (tools_.mode != Mode::Memo) {
    for (int i = 0; i < 8; ++i) controls_[PenOption(i)].enabled = true;
    for (int i = 0; i < 4; ++i) controls_[LineColourOption(i)].enabled = false;
    controls_.SelectOption(PenOption(0));  // every switch-on starts with the thin red pen
    tools_.mode = Mode::Memo;
    controls_[Ctl::MemoButton].bold = true;
    controls_[Ctl::LineToolButton].bold = false;
  } else {
    for (int i = 0; i < 8; ++i) controls_[PenOption(i)].enabled = false;
    tools_.mode = Mode::Figure;
    controls_[Ctl::MemoButton].bold = false;
    overlay_.eraserCursor.visible = false;
  }
}

void Lesson::ChoosePen(int option) {
  // Hidden first for every pen; only an eraser brings the cursor back, as a square as wide as its
  // stroke.
  overlay_.eraserCursor.visible = false;
  const Pen& pen = PenOf(option);
  tools_.penColour = pen.colour;
  tools_.penWidth = pen.width;
  if (pen.eraser) {
    overlay_.eraserCursor.visible = true;
    overlay_.eraserCursor.width = pen.width;
    overlay_.eraserCursor.height = pen.width;
  }
}

// lineSlot counts from 1, and 0 means that none is free. With the first two boxes checked and the
// third not, it becomes 3.
void Lesson::FindFreeSlot() {
  tools_.lineSlot = 0;
  for (int i = 0; i < 5; ++i) {
    if (!ctl(SlotBox(i)).checked) {
      tools_.lineSlot = i + 1;
      return;
    }
  }
}

void Lesson::ToggleLineTool() {
  if (tools_.mode != Mode::Line) {
    // The slot is looked for before anything else changes, so with all five taken the current
    // mode, Memo included, stays as it was.
    FindFreeSlot();
    if (tools_.lineSlot == 0) return;  // every slot taken: the tool stays off
    for (int i = 0; i < 4; ++i) controls_[LineColourOption(i)].enabled = true;
    for (int i = 0; i < 8; ++i) controls_[PenOption(i)].enabled = false;
    controls_.SelectOption(LineColourOption(3));  // every switch-on starts in black
    tools_.mode = Mode::Line;
    controls_[Ctl::LineToolButton].bold = true;
    controls_[Ctl::MemoButton].bold = false;
    overlay_.eraserCursor.visible = false;
  } else {
    for (int i = 0; i < 4; ++i) controls_[LineColourOption(i)].enabled = false;
    tools_.mode = Mode::Figure;
    controls_[Ctl::LineToolButton].bold = false;
  }
}

void Lesson::ChooseLineColour(int option) {
  overlay_.eraserCursor.visible = false;
  tools_.lineColour = LineColourOf(option);
}

void Lesson::SlotBoxClicked(int slot) {
  // Unchecking a box removes its line and frees the slot. Checking needs no action here, as
  // FinishLine checks the box of a line already drawn.
  if (!ctl(SlotBox(slot)).checked) {
    LineObject& l = overlay_.lineSlots[static_cast<std::size_t>(slot)];
    l.x1 = fig::kParkedX;
    l.x2 = fig::kParkedX;
  }
}

void Lesson::FinishLine() {
  // Needs lineSlot between 1 and 5; the boxes count from 0. The box is checked before FindFreeSlot
  // runs, which would otherwise return this same slot again.
  controls_.SetChecked(SlotBox(tools_.lineSlot - 1), true);
  tools_.lineDrawing = false;
  FindFreeSlot();
  // Switches off only because the mode is still Line here; in another mode the same call would try
  // to switch the tool on.
  if (tools_.lineSlot == 0) ToggleLineTool();  // the last slot is filled: the tool switches itself off
}

void Lesson::GridOff() {
  ShowGrid(overlay_, false);
  gridWritten_ = true;
  controls_[Ctl::GridButton].bold = false;
  tools_.gridOn = false;
}

void Lesson::ToggleGrid() {
  if (!tools_.gridOn) {
    ShowGrid(overlay_, true);
    gridWritten_ = true;
    controls_[Ctl::GridButton].bold = true;
    tools_.gridOn = true;
  } else {
    GridOff();
  }
}

void Lesson::ToggleMeasures() {
  const bool show = !measuresShown_;
  for (int i = 0; i < 3; ++i) {
    controls_[AngleName(i)].visible = show;
    controls_[MeasureLabel(i)].visible = show;
    controls_[DegreeLabel(i)].visible = show;
  }
  // Brings the captions up to date with the figure as they appear.
  if (show) MeasureAngles();
  measuresShown_ = show;
}

void Lesson::ConstructionBoxClicked(int construction) {
  const bool checked = ctl(ConstructionBox(construction)).checked;
  // Visibility is set before placing, so that UpdateConstructions can still withdraw a
  // construction that cannot be drawn. The letters of the constructions follow those of the three
  // vertices, hence 3 + construction.
  overlay_.Construction(construction).visible = checked;
  overlay_.VertexLetter(3 + construction).visible = checked;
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
  // Stays set across the callbacks. An empty name, a printer that is not ready and the outcome of
  // the handover each clear it; a path that did not would block printing for good.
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
      // Owed marks must be on the raster before it is copied to the background, or the copy would
      // hold the old picture.
      l.Settle();
      l.overlay_.nameLabel.caption = std::string(kNamePrefix) + name;
      l.canvas_.raster.SetBackgroundFromRaster();
      l.platform_->PrintWindow(
          [self](PrintOutcome outcome) {
            const auto alive = self.lock();
            if (!alive) return;
            Lesson& l = **alive;
            // Cleared whether or not the job was accepted. The end of the job is reported by the
            // second callback, which leaves the flag alone, so another print may begin before this
            // one has finished.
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

void Lesson::Settle() {
  // Requests made before this point share one painting, done with figure_ as it is now. Clearing
  // the raster also removes whatever else was drawn there, so callers settle before they draw, not
  // after.
  if (!marksPending_) return;
  marksPending_ = false;
  canvas_.raster.Clear();
  PaintMarks(canvas_, figure_);
}

}  // namespace lesson
