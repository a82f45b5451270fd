// The drawing area's input: the pointer and the keys go to the lesson, and
// the focus shows on the frame; see drawing_area.h.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>
#include <string>

#include "lesson/texts.h"
#include "ui/canvas/announcement.h"
#include "ui/canvas/canvas_surface.h"
#include "ui/canvas/drawing_area.h"
#include "ui/window/convert.h"

namespace lesson::ui {

namespace {

MouseButton ToButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
  }
}

// Qt hands a widget the pointer rounded to whole logical pixels, the window
// system's place divided by the scale and rounded, so in a scaled window it
// can be the pixel beside the one under the pointer. The window itself gets
// the exact place: this remembers it, for the widget to take instead.
class ExactPointer : public QObject {
 public:
  static ExactPointer& Get() {
    static ExactPointer* p = [] {
      auto* f = new ExactPointer(qApp);
      qApp->installEventFilter(f);
      return f;
    }();
    return *p;
  }
  // The place of `e` in `w`'s coordinates, exact where the window saw it;
  // else `local`, what e says it is in w.
  QPointF In(const QWidget& w, const QMouseEvent& e, QPointF local) const {
    if (!seen_ || e.timestamp() != timestamp_ || e.type() != type_ || e.globalPosition().toPoint() != global_.toPoint())
      return local;
    return w.mapFromGlobal(global_);
  }
  QPointF In(const QWidget& w, const QMouseEvent& e) const { return In(w, e, e.position()); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type t = e->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease) &&
        o->isWindowType()) {
      const auto* m = static_cast<QMouseEvent*>(e);
      seen_ = true;
      timestamp_ = m->timestamp();
      type_ = t;
      global_ = m->globalPosition();
    }
    return false;
  }

 private:
  using QObject::QObject;
  bool seen_ = false;
  quint64 timestamp_ = 0;
  QEvent::Type type_ = QEvent::None;
  QPointF global_;
};

}  // namespace

void DrawingArea::TrackExactPointer() { ExactPointer::Get(); }

// The lesson decides what each pointer event means (the gesture contract):
// the area forwards what Qt reports, in window pixels whatever the scale.
void DrawingArea::mousePressEvent(QMouseEvent* e) {
  const QPointF p = ExactPointer::Get().In(*this, *e);
  lesson_.PointerPress(ToButton(e->button()), p.x(), p.y());
  e->accept();
  afterEvent_(false);
}

void DrawingArea::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  MoveTo(e->buttons(), ExactPointer::Get().In(*this, *e));
}

void DrawingArea::MoveTo(Qt::MouseButtons buttons, QPointF p) {
  lesson_.PointerMove(static_cast<ButtonSet>(buttons.toInt()), p.x(), p.y());
  afterEvent_(true);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  const QPointF p = ExactPointer::Get().In(*this, *e);
  if (lesson_.PointerRelease(ToButton(e->button()), p.x(), p.y())) afterEvent_(false);
}

void DrawingArea::RoutePointer(const QMouseEvent& e, QPointF at) {
  const QEvent::Type type = e.type();
  const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  QWidget* target = nullptr;
  if (pointerHeld_) {
    target = pointerTarget_;
  } else if (rect().contains(at.toPoint())) {
    target = childAt(at.toPoint());
    if (target == nullptr) target = this;
  }
  if (press && !pointerHeld_) {
    pointerHeld_ = true;
    pointerTarget_ = target;
    // A press gives the focus to the first that takes it by a click, from
    // what was pressed outwards, as Qt does among widgets.
    for (QWidget* w = target; w != nullptr; w = w == this ? nullptr : w->parentWidget()) {
      if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
        if (!w->hasFocus()) w->setFocus(Qt::MouseFocusReason);
        break;
      }
    }
  }
  if (type == QEvent::MouseButtonRelease && e.buttons() == Qt::NoButton) {
    pointerHeld_ = false;
    pointerTarget_ = nullptr;
  }
  if (target == nullptr) return;
  // A move over the area itself, most of a drag's events: straight to the
  // lesson, at the place mouseMoveEvent would take, without a copy of the
  // event sent through the application.
  if (target == this && type == QEvent::MouseMove) return MoveTo(e.buttons(), ExactPointer::Get().In(*this, e, at));
  const QPointF local = at - QPointF(target == this ? QPoint() : target->mapTo(this, QPoint()));
  QMouseEvent routed(type, local, e.scenePosition(), e.globalPosition(), e.button(), e.buttons(), e.modifiers(),
                     e.pointingDevice());
  routed.setTimestamp(e.timestamp());
  QCoreApplication::sendEvent(target, &routed);
}

void DrawingArea::EndGesture() {
  if (lesson_.EndGesture()) afterEvent_(false);
}

// --- The figure by keys ----------------------------------------------------

void DrawingArea::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers other = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  std::optional<Lesson::Key> key;
  switch (e->key()) {
    case Qt::Key_A: key = Lesson::Key::A; break;
    case Qt::Key_B: key = Lesson::Key::B; break;
    case Qt::Key_C: key = Lesson::Key::C; break;
    case Qt::Key_Left: key = Lesson::Key::Left; break;
    case Qt::Key_Right: key = Lesson::Key::Right; break;
    case Qt::Key_Up: key = Lesson::Key::Up; break;
    case Qt::Key_Down: key = Lesson::Key::Down; break;
    case Qt::Key_Escape: key = Lesson::Key::Escape; break;
    default: break;
  }
  if (!key || other != Qt::NoModifier) return QWidget::keyPressEvent(e);
  e->accept();
  lesson_.KeyPressed(*key, (e->modifiers() & Qt::ShiftModifier) != 0);
  // Steps are shown as moves are, once per refresh however fast a key repeats.
  const bool step =
      *key != Lesson::Key::A && *key != Lesson::Key::B && *key != Lesson::Key::C && *key != Lesson::Key::Escape;
  afterEvent_(step);
}

void DrawingArea::keyReleaseEvent(QKeyEvent* e) {
  QWidget::keyReleaseEvent(e);
  if (e->isAutoRepeat()) return;
  const std::string words = lesson_.KeysRested();
  if (words.empty()) return;
  afterEvent_(false);  // what is told is on the screen first
  Announce(ToQString(words));
}

// Qt 6.4 has no announcement event. The area's description becomes the
// words, sent with the change (AT-SPI "accessible-description"), which Orca
// speaks for the object that has the focus; the name stays what the area is.
// The description goes back to the help when the focus leaves, so nothing
// said earlier (a measure since hidden) is heard again.
void DrawingArea::Announce(const QString& words) { AnnounceDescription(this, words); }

void DrawingArea::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  FocusChanged();
}

void DrawingArea::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  lesson_.EndKeyChoice();
  ChangeDescriptionAfterFocusLeft(this, ToQString(kDrawingAreaHelp));
  afterEvent_(false);
  FocusChanged();
}

// Only the frame around the area is painted again, not the area.
void DrawingArea::FocusChanged() {
  QWidget* frame = parentWidget();
  if (frame == nullptr) return;
  const QRegion ring = QRegion(frame->rect()).subtracted(geometry());
  if (surface_ != nullptr)
    surface_->Repaint(ring);
  else
    frame->update(ring);
}

bool DrawingArea::event(QEvent* e) {
  // Another widget took the pointer with an explicit grab (a popup), or the
  // window lost the keyboard to another window (a dialog, another program):
  // nothing of a gesture may outlast that. (Qt tells only top-level widgets
  // of an activation change; the deactivation itself reaches every child.)
  if (e->type() == QEvent::UngrabMouse || e->type() == QEvent::WindowDeactivate) EndGesture();
  return QWidget::event(e);
}

}  // namespace lesson::ui
