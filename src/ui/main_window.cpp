// The window and its controls; see main_window.h.
#include "ui/main_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/accessibility.h"
#include "ui/canvas_widget.h"
#include "ui/fonts.h"
#include "ui/text_label.h"

namespace lesson::ui {

namespace {

constexpr QColor kWindowGreen(192, 255, 192);

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Check boxes and option buttons whose state only the model sets: a click
// leaves the state alone and reports itself; Sync then shows the model.
class CompactStyle : public QProxyStyle {
 public:
  CompactStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return 3;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// The narrow boxes of the layout ("1" in 25 px) need a tighter label gap.
// One per application, owned by it, so it outlives every window.
QStyle* Compact() {
  static QPointer<QStyle> style;
  if (style.isNull()) {
    style = new CompactStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style.data();
}

// Both take clicks anywhere in their layout box, not only on the mark and
// the caption: the boxes are wider than their captions.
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
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!e->isAutoRepeat()) click();
      e->accept();
      return;
    }
    QPushButton::keyPressEvent(e);
  }
};

// The measures right-aligned beside "°" get a face whose digits fit there.
QFont ControlFont(const Control& c) { return c.alignRight ? MeasureFont(c.style) : FontFor(c.style, c.bold); }

class ModelOptionButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {}
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

MainWindow::MainWindow(Platform& platform, QWidget* parent) : QWidget(parent), form_(&platform) {
  form_.Load();
  Build();
  Sync();
}

void MainWindow::Build() {
  setObjectName(QStringLiteral("Form1"));
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kWindowGreen);
  setPalette(pal);
  setFont(DefaultUiFont());

  for (int i = 0; i < kControlCount; ++i) {
    const Ctl id = static_cast<Ctl>(i);
    const Control& c = form_.controls[i];
    const QString caption = QString::fromStdString(c.caption);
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
        canvas_ = new CanvasWidget(form_, [this] { Sync(); }, this);
        w = canvas_;
        break;
    }
    if (c.kind != Kind::Canvas) w->setObjectName(QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size())));
    w->setGeometry(c.left, c.top, c.width, c.height);
    if (c.kind != Kind::Canvas) {
      QPalette p = w->palette();
      if (c.fore) {
        p.setColor(QPalette::WindowText, ToQColor(*c.fore));
        p.setColor(QPalette::ButtonText, ToQColor(*c.fore));
      }
      // A label on the window's own green needs no ground of its own: left
      // transparent, a face taller than the layout's covers no neighbour.
      const bool onWindowGround = c.kind == Kind::Label && c.back && ToQColor(*c.back) == kWindowGreen;
      if (c.back && c.kind != Kind::Button && !onWindowGround) {
        // Check boxes and option buttons fill with the Button role by default.
        w->setBackgroundRole(QPalette::Window);
        p.setColor(QPalette::Window, ToQColor(*c.back));
        w->setAutoFillBackground(true);
      }
      w->setPalette(p);
      w->setFont(ControlFont(c));
    }
    SetAccessibleText(w, id);
    widgets_[i] = w;
  }
  setWindowTitle(QString::fromStdString(form_.caption));
}

void MainWindow::OnClick(Ctl c) {
  // The pointer cannot click a control while it holds a gesture on the
  // canvas, but a key can: the gesture ends first, as if the button had been
  // released where the pointer is, just as before a mouse click.
  canvas_->area()->EndGesture();
  form_.Click(c);
  Sync();
}

void MainWindow::Sync() {
  if (shownTitle_ != form_.caption) {
    setWindowTitle(QString::fromStdString(form_.caption));
    shownTitle_ = form_.caption;
  }
  for (int i = 0; i < kControlCount; ++i) SyncControl(static_cast<Ctl>(i));
  canvas_->Sync();
}

namespace {

// Everything SyncControl shows of a control; places and colours come from the
// layout once, in Build.
bool SameLiveState(const Control& a, const Control& b) {
  return a.enabled == b.enabled && a.visible == b.visible && a.value == b.value && a.selected == b.selected &&
         a.bold == b.bold && SameStyle(a.style, b.style) && a.caption == b.caption;
}

}  // namespace

void MainWindow::SyncControl(Ctl id) {
  const Control& c = form_.ctl(id);
  if (c.kind == Kind::Canvas) return;
  std::optional<Control>& shown = shown_[static_cast<int>(id)];
  if (shown && SameLiveState(*shown, c)) return;
  // Text work (conversion, font comparison, measuring) only when the text or
  // its font changed: a name thousands of characters long is costly to measure.
  const bool textChanged = !shown || shown->caption != c.caption || shown->bold != c.bold ||
                           !SameStyle(shown->style, c.style);
  QWidget* w = widget(id);

  if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
  const QFont font = ControlFont(c);
  if (textChanged && w->font() != font) w->setFont(font);
  const QString caption = textChanged ? QString::fromStdString(c.caption) : QString();

  switch (c.kind) {
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::OptionButton: {
      auto* b = static_cast<QAbstractButton*>(w);
      if (textChanged && b->text() != caption) b->setText(caption);
      const bool checked = c.kind == Kind::OptionButton ? c.selected : c.value != 0;
      if (c.kind != Kind::Button && b->isChecked() != checked) b->setChecked(checked);
      UpdateAccessibleState(w, id, c.bold);
      break;
    }
    case Kind::Label: {
      auto* l = static_cast<QLabel*>(w);
      if (!textChanged) break;
      if (l->text() != caption) l->setText(caption);
      if (c.sizedToText) {
        const QSize size = TextBoxSize(font, caption, c.width);
        // Measures stay aligned on the right edge of their layout box, next
        // to the degree sign; other labels keep their left edge.
        const int left = c.alignRight ? c.left + c.width - size.width() : c.left;
        const QRect geometry(QPoint(left, c.top), size);
        if (l->geometry() != geometry) l->setGeometry(geometry);
      }
      break;
    }
    case Kind::Canvas:
      break;
  }
  if (w->isHidden() == c.visible) w->setVisible(c.visible);
  shown = c;
}

}  // namespace lesson::ui
