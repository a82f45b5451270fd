// A label that shows its caption as plain text, drawn from the top left of
// its box with the face's extra ascent and leading bearing trimmed (TopTrim,
// LeadTrim), so a fallback face stands where the layout's face would.
#pragma once

#include <QLabel>

namespace lesson::ui {

class TextLabel : public QLabel {
 public:
  explicit TextLabel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace lesson::ui
