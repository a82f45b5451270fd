// The controls' Japanese names and descriptions (controls/accessible_texts.h)
// given to the widgets, and the mode buttons' state in their names.
#pragma once

#include "controls/accessible_texts.h"

class QWidget;

namespace lesson::ui {

// Sets the accessible name and description of the widget made for c. Call it
// once where the widget is created.
void SetAccessibleText(QWidget* widget, Ctl c);

// For the three mode buttons ("メモ", "方眼", "直線"): names the mode's state,
// "メモ（入）" while on and "メモ（切）" while off, since the caption shows it
// only in bold. Other controls are left as they are. Cheap when nothing
// changed: the name is only set, and announced, when it differs.
void UpdateAccessibleState(QWidget* widget, Ctl c, bool modeOn);

}  // namespace lesson::ui
