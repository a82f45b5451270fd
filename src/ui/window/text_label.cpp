// Plain-text labels of the window and the canvas; see text_label.h.
#include "ui/window/text_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>
#include <cmath>

#include "ui/window/fonts.h"

namespace lesson::ui {

// Draws one-line captions from a kept QTextLayout, so repaints with the same text and font skip
// shaping. Draw hands text or settings it cannot reproduce to drawText and otherwise places the
// kept line itself. Both the label's paint event and CaptionImage go through Draw, with the box's
// top left corner moved out by the trims. CaptionImage then checks its image against directly
// drawn text and returns a null image on a difference.
bool CaptionLayout::Plain(const QString& text, Qt::Alignment align) {
  // Returning here also keeps front() on the next line away from an empty string.
  if (text.isEmpty()) return false;
  if ((align & Qt::AlignRight) && text.front() == QLatin1Char(' ')) return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Controls (line breaks, tabs), the length-variant separator and the
    // paragraph separators all get drawText's own handling.
    if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029) return false;
  }
  return true;
}

void CaptionLayout::Draw(QPainter& p, const QRect& box, Qt::Alignment align, const QString& text) {
  const int flags = static_cast<int>(align) | Qt::TextSingleLine;
  // Only the horizontal alignments this program uses, from the top.
  const Qt::Alignment horizontal = align & Qt::AlignHorizontal_Mask;
  const bool simple = (align & Qt::AlignVertical_Mask) == Qt::AlignTop &&
                      (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight) &&
                      p.layoutDirection() == Qt::LeftToRight;
  if (!simple || !Plain(text, align)) {
    p.drawText(box, flags, text);
    return;
  }
  const QFont& font = p.font();
  // Only text and font shape the layout; box, alignment and pen colour are applied when it is
  // drawn, so moving or recolouring a caption does not rebuild it.
  if (!layout_ || text_ != text || font_ != font) {
    // As drawText lays out a line that does not wrap.
    layout_ = std::make_unique<QTextLayout>(text, font);
    layout_->setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    layout_->setTextOption(option);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    if (line.isValid()) {
      line.setLineWidth(0x01000000);
      line.setPosition(QPointF(0, 0));
    }
    layout_->endLayout();
    text_ = text;
    font_ = font;
  }
  // createLine ran once, so another count means it gave no valid line for lineAt to fetch.
  if (layout_->lineCount() != 1) {
    p.drawText(box, flags, text);
    return;
  }
  const QTextLine line = layout_->lineAt(0);
  const QRectF r(box);
  // drawText clips to the box only when the line's box does not fit in it
  // (and then glyphs overhanging the box are cut): the same test here.
  const qreal width = line.naturalTextWidth();
  // A caption 120 wide, right-aligned in a box 100 wide, starts at -20, falls outside the box and
  // is clipped.
  const qreal boundsLeft = (align & Qt::AlignRight) ? r.width() - width : 0;
  const bool clip = !r.contains(QRectF(r.x() + boundsLeft, r.y(), width, line.ascent() + line.descent()));
  const qreal xoff = (align & Qt::AlignRight) ? r.width() - line.horizontalAdvance() : 0;
  if (clip) {
    p.save();
    // Intersecting keeps a clip the caller has set; save and restore limit this one to the line
    // drawn here.
    p.setClipRect(r, Qt::IntersectClip);
  }
  line.draw(&p, QPointF(r.x() + xoff, r.y()));
  if (clip) p.restore();
}

void CaptionLayout::DrawTrimmed(QPainter& p, const QFont& font, const QColor& colour, const QString& text,
                                const QSize& size, int leadTrim, int topTrim) {
  p.setFont(font);
  p.setPen(colour);
  // Only the left and top edges move: trims of 2 and 3 turn a 50 by 20 size into a 52 by 23 box
  // starting at (-2, -3).
  Draw(p, QRect(QPoint(0, 0), size).adjusted(-leadTrim, -topTrim, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
}

QImage CaptionImage(const QFont& font, const QColor& colour, const QString& text, const QSize& box, int leadTrim,
                    int topTrim) {
  if (box.isEmpty()) return {};
  QImage image(box, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  CaptionLayout layout;
  {
    QPainter p(&image);
    layout.DrawTrimmed(p, font, colour, text, box, leadTrim, topTrim);
  }
  for (int ground = 0; ground < 2; ++ground) {
    QImage direct(box, QImage::Format_RGB32);
    for (int y = 0; y < box.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(direct.scanLine(y));
      for (int x = 0; x < box.width(); ++x)
        row[x] = ground == 0 ? qRgb(255, 255, 255)
                             : qRgb((x * 37 + y * 11) & 255, (x * 13 + y * 59) & 255, (x * 71 + y * 7) & 255);
    }
    // Copied before the text is drawn, so both images start from the same ground.
    QImage composed = direct.copy();
    {
      QPainter p(&direct);
      p.setClipRect(direct.rect());
      layout.DrawTrimmed(p, font, colour, text, box, leadTrim, topTrim);
    }
    {
      QPainter p(&composed);
      p.drawImage(0, 0, image);
    }
    if (direct != composed) return {};
  }
  return image;
}

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TextLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  // The Inactive colour group is not used, so an enabled label keeps its colour when the window
  // loses focus.
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QRect box = rect().adjusted(-LeadTrim(font(), text()), -TopTrim(font()), 0, 0);
  caption_.Draw(p, box, alignment(), text());
}

}  // namespace lesson::ui
