// A label that shows its caption as plain text, drawn from the top left of
// its box with the face's extra ascent and leading bearing trimmed (TopTrim,
// LeadTrim), so a fallback face stands where the layout's face would.
#pragma once

#include <QFont>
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

 private:
  static bool Plain(const QString& text, Qt::Alignment align);
  QString text_;
  QFont font_;
  std::unique_ptr<QTextLayout> layout_;
};

class TextLabel : public QLabel {
 public:
  explicit TextLabel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  CaptionLayout caption_;
};

}  // namespace lesson::ui
