// A label that shows its caption as plain text, drawn from the top left of
// its box with the face's extra ascent and leading bearing trimmed (TopTrim,
// LeadTrim), so a fallback face stands where the layout's face would.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <memory>

namespace lesson::ui {

// One line of text laid out once and drawn many times: the letters on the
// canvas repaint at every step of a drag, and shaping the same caption again
// each time was most of their cost. Draw puts the glyphs exactly where
// QPainter::drawText(box, align | Qt::TextSingleLine, text) puts them; text
// that drawText treats specially (control characters, tabs, a right-aligned
// caption that starts with a space) is left to drawText itself.
class CaptionLayout {
 public:
  void Draw(QPainter& p, const QRect& box, Qt::Alignment align, const QString& text);
  // The caption in font and colour from the top left of a box of `size`,
  // the face's trims (LeadTrim, TopTrim) taken off the box.
  void DrawTrimmed(QPainter& p, const QFont& font, const QColor& colour, const QString& text, const QSize& size,
                   int leadTrim, int topTrim);

 private:
  static bool Plain(const QString& text, Qt::Alignment align);
  QString text_;
  QFont font_;
  std::unique_ptr<QTextLayout> layout_;
};

// The caption drawn once into a transparent image of its box, from the top
// left with the trims, to be painted 1:1 as an image: a letter that moves
// at every step of a drag then costs a copy, not a text layout. Null where
// that would not give exactly the pixels drawing the text gives (a face
// smoothed per subpixel, a blend with gamma): checked once, over a white and
// a many-coloured ground.
QImage CaptionImage(const QFont& font, const QColor& colour, const QString& text, const QSize& box, int leadTrim,
                    int topTrim);

class TextLabel : public QLabel {
 public:
  explicit TextLabel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  CaptionLayout caption_;
};

}  // namespace lesson::ui
