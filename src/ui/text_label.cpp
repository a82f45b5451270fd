// Plain-text labels of the window and the canvas; see text_label.h.
#include "ui/text_label.h"

#include <QPainter>

#include "ui/fonts.h"

namespace lesson::ui {

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TextLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  // The active colour is used even when the window is inactive, so captions don't change as it
  // loses focus.
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  // Only the top and left edges move, so the leading trim doesn't shift a right-aligned caption.
  const QRect box = rect().adjusted(-LeadTrim(font(), text()), -TopTrim(font()), 0, 0);
  p.drawText(box, static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

}  // namespace lesson::ui
