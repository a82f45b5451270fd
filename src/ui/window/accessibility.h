// Japanese names and descriptions for screen readers. Many captions are terse
// ("Ｙ", "1", "angle") or English ("nonClear"), and the mode buttons show
// their state only by bold type, which a screen reader cannot see.
#pragma once

#include <string_view>

#include "controls/controls.h"

class QWidget;

namespace lesson::ui {

struct AccessibleText {
  // Empty: the widget's own text is its name (the measures and the heading,
  // whose text is what the reader should hear).
  std::string_view name;
  std::string_view description;
};

// The text of every control of the window and of the canvas.
AccessibleText AccessibleTextOf(Ctl c);

// Sets the accessible name and description of the widget made for c. Call it
// once where the widget is created.
void SetAccessibleText(QWidget* widget, Ctl c);

// For the three mode buttons ("メモ", "方眼", "直線"): names the mode's state,
// "メモ（入）" while on and "メモ（切）" while off, since the caption shows it
// only in bold. Other controls are left as they are. Cheap when nothing
// changed: the name is only set, and announced, when it differs.
void UpdateAccessibleState(QWidget* widget, Ctl c, bool modeOn);

}  // namespace lesson::ui
