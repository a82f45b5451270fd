// The window and its controls; see main_window.h.
#include "ui/window/main_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>

#include "ui/canvas/canvas_widget.h"
#include "ui/window/accessibility.h"
#include "ui/window/convert.h"
#include "ui/window/fonts.h"
#include "ui/window/text_label.h"

namespace lesson::ui {

namespace {

// The narrow boxes of the layout ("1" in 25 px) need a tighter label gap.
class CompactStyle : public QProxyStyle {
 public:
  CompactStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return 3;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// One per application, owned by it, so it outlives every window.
QStyle* Compact() {
  static QPointer<QStyle> style;
  if (style.isNull()) {
    style = new CompactStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style.data();
}

// Check boxes and option buttons whose state only the lesson sets: a click
// leaves the state alone and reports itself; the window then shows the
// lesson's. Both take clicks anywhere in their layout box, not only on the
// mark and the caption: the boxes are wider than their captions.
class ModelCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Return and Enter press a focused button as Space does (as on Windows,
// where the lesson's teachers come from); Qt leaves them to dialogs' default
// buttons. A key only ever reaches the button through click(), so it does
// exactly what a mouse click does.
class ModelButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!e->isAutoRepeat()) click();
      e->accept();
      return;
    }
    QPushButton::keyPressEvent(e);
  }
};

// A control's font, regular and bold. The measures right-aligned beside "°"
// get a face whose digits fit there, whatever the weight.
std::array<QFont, 2> ControlFonts(const ControlLayout& c) {
  if (c.alignRight) {
    const QFont measure = MeasureFont(c.style);
    return {measure, measure};
  }
  return {FontFor(c.style, false), FontFor(c.style, true)};
}

class ModelOptionButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {}
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

MainWindow::MainWindow(Platform& platform, QWidget* parent) : QWidget(parent), lesson_(&platform) {
  lesson_.Load();
  Build();
  Refresh();
}

MainWindow::~MainWindow() { delete canvas_; }

void MainWindow::Build() {
  setObjectName(QStringLiteral("lesson"));
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(kWindow.ground));
  setPalette(pal);
  setFont(DefaultUiFont());

  for (int i = 0; i < kControlCount; ++i) {
    const Ctl id = static_cast<Ctl>(i);
    const ControlLayout& c = LayoutOf(id);
    const QString caption = ToQString(c.caption);
    QWidget* w = nullptr;
    switch (c.kind) {
      case Kind::Button: {
        auto* b = new ModelButton(caption, this);
        connect(b, &QPushButton::clicked, this, [this, id] { OnClick(id); });
        w = b;
        break;
      }
      case Kind::CheckBox: {
        auto* b = new ModelCheckBox(caption, this);
        b->setStyle(Compact());
        connect(b, &QCheckBox::clicked, this, [this, id] { OnClick(id); });
        w = b;
        break;
      }
      case Kind::OptionButton: {
        auto* b = new ModelOptionButton(caption, this);
        b->setStyle(Compact());
        b->setAutoExclusive(false);
        connect(b, &QRadioButton::clicked, this, [this, id] { OnClick(id); });
        w = b;
        break;
      }
      case Kind::Label: {
        auto* l = new TextLabel(this);
        l->setAlignment((c.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        w = l;
        break;
      }
      case Kind::Canvas:
        canvas_ = new CanvasWidget(
            lesson_, [this](bool move) { move ? pacer_.Changed() : pacer_.ShowNow(); }, this);
        w = canvas_;
        break;
    }
    // The layout's name, so a control can be found from the layout.
    if (c.kind != Kind::Canvas) w->setObjectName(ToQString(c.name));
    w->setGeometry(c.left, c.top, c.width, c.height);
    if (c.kind != Kind::Canvas) {
      QPalette p = w->palette();
      if (c.fore) {
        p.setColor(QPalette::WindowText, ToQColor(*c.fore));
        p.setColor(QPalette::ButtonText, ToQColor(*c.fore));
      }
      // A label on the window's own ground is left transparent, so a face
      // taller than the layout's covers no neighbour.
      if (c.back && c.kind != Kind::Button && !c.transparent) {
        // Check boxes and option buttons fill with the Button role by default.
        w->setBackgroundRole(QPalette::Window);
        p.setColor(QPalette::Window, ToQColor(*c.back));
        w->setAutoFillBackground(true);
      }
      w->setPalette(p);
    }
    // A control hidden at start gets its font when it is first shown (ShowControl).
    if (c.kind != Kind::Canvas && lesson_.ctl(id).visible) w->setFont(FontOf(id, c.style.bold));
    SetAccessibleText(w, id);
    widgets_[i] = w;
  }
  // Tab in reading order, the drawing area after the top row.
  QWidget* previous = nullptr;
  for (const Ctl c : ReadingOrder()) {
    QWidget* w = c == Ctl::Canvas ? canvas_->area() : widget(c);
    if ((w->focusPolicy() & Qt::TabFocus) == 0) continue;
    if (previous != nullptr) setTabOrder(previous, w);
    previous = w;
  }
}

void MainWindow::OnClick(Ctl c) {
  // The model takes every click as it comes; the screen shows it at once when
  // idle, else with the next refresh, so a burst of clicks costs one frame per
  // refresh. A gesture the click ends on the canvas is shown with the click.
  lesson_.Click(c);
  pacer_.Changed();
  // Qt routes the next click by its widgets' own state: a control this click
  // enabled or showed must take a click that comes before the frame.
  if (pacer_.pending()) FollowClickable();
}

void MainWindow::FollowClickable() {
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl id = static_cast<Ctl>(i);
    const Kind kind = LayoutOf(id).kind;
    if (kind != Kind::Button && kind != Kind::CheckBox && kind != Kind::OptionButton) continue;
    const ControlState& c = lesson_.ctl(id);
    QWidget* w = widget(id);
    if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
    if (w->isHidden() == c.visible) w->setVisible(c.visible);
  }
}

void MainWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The native window exists once shown: frames follow its screen's refresh.
  if (!watchingScreen_ && windowHandle() != nullptr) {
    pacer_.Watch(windowHandle());
    watchingScreen_ = true;
  }
}

void MainWindow::Refresh() {
  const Changes changes = lesson_.TakeChanges();
  if (changes.title) setWindowTitle(ToQString(lesson_.title()));
  for (const Ctl c : changes.controls) ShowControl(c);
  canvas_->Show(changes);
}

QSize MainWindow::BoxOf(Ctl id, bool bold, const QString& caption) {
  // A typed name is not kept, nor more than a lesson's worth of numbers.
  constexpr qsizetype kLongest = 16, kMost = 1024;
  QHash<QString, QSize>& boxes = boxes_[static_cast<std::size_t>(id)][bold ? 1 : 0];
  if (const auto it = boxes.constFind(caption); it != boxes.constEnd()) return *it;
  const CaptionBox box = CaptionBoxFor(FontOf(id, bold), caption, LayoutOf(id).width);
  const QSize size(box.width, box.height);
  if (caption.size() <= kLongest) {
    if (boxes.size() >= kMost) boxes.clear();
    boxes.insert(caption, size);
  }
  return size;
}

const QFont& MainWindow::FontOf(Ctl id, bool bold) {
  std::optional<std::array<QFont, 2>>& fonts = fonts_[static_cast<std::size_t>(id)];
  if (!fonts) fonts = ControlFonts(LayoutOf(id));
  return (*fonts)[bold ? 1 : 0];
}

void MainWindow::ShowControl(Ctl id) {
  const ControlLayout& item = LayoutOf(id);
  const ControlState& c = lesson_.ctl(id);
  if (item.kind == Kind::Canvas) return;
  QWidget* w = widget(id);

  if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
  // A hidden control's font, and a hidden label's box, wait until it is
  // shown: no one sees them before, and the first frame need not wait.
  bool fontChanged = false;
  if (c.visible) {
    const QFont& font = FontOf(id, c.bold);
    fontChanged = w->font() != font;
    if (fontChanged) w->setFont(font);
  }
  const QString caption = ToQString(c.caption);
  bool& boxDue = boxDue_[static_cast<std::size_t>(id)];

  switch (item.kind) {
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::OptionButton: {
      auto* b = static_cast<QAbstractButton*>(w);
      if (b->text() != caption) b->setText(caption);
      const bool checked = item.kind == Kind::OptionButton ? c.selected : c.checked;
      if (item.kind != Kind::Button && b->isChecked() != checked) b->setChecked(checked);
      UpdateAccessibleState(w, id, c.bold);
      break;
    }
    case Kind::Label: {
      auto* l = static_cast<QLabel*>(w);
      if (l->text() == caption && !fontChanged && !(boxDue && c.visible)) break;
      l->setText(caption);
      if (item.sizedToText) {
        boxDue = !c.visible;
        if (boxDue) break;
        const QSize size = BoxOf(id, c.bold, caption);
        const PixelBox place = LabelPlace(item, CaptionBox{size.width(), size.height()});
        const QRect geometry(place.left, place.top, place.width, place.height);
        if (l->geometry() != geometry) l->setGeometry(geometry);
      }
      break;
    }
    case Kind::Canvas: break;
  }
  if (w->isHidden() == c.visible) w->setVisible(c.visible);
}

}  // namespace lesson::ui
