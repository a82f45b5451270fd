// What assistive technology hears of each control, and the order it reaches
// them in: facts of the lesson both shells present. Many captions are terse
// ("Ｙ", "1", "angle") or English ("nonClear"), and the mode buttons show
// their state only by bold type, which a screen reader cannot see.
#pragma once

#include <array>
#include <string_view>

#include "controls/controls.h"

namespace lesson {

struct AccessibleText {
  // Empty: the control's own text is its name (the measures and the heading,
  // whose text is what the reader should hear).
  std::string_view name;
  std::string_view description;
};

// The Japanese name and description of every control and of the canvas.
AccessibleText AccessibleTextOf(Ctl c);

// The buttons that switch a mode on and off ("直線", "メモ", "方眼"), whose
// state is shown in bold; every other button acts once.
bool IsModeButton(Ctl c);

// The named group an option button belongs to: "直線の色" for the line's
// colour, "太字" and "細字" for the two rows of pens; empty for the rest.
std::string_view OptionGroupOf(Ctl c);

// Every control in reading order: the rows of the top band from top to
// bottom, left to right within each tool's block (the upper pen row, "太字",
// before the lower), then the drawing area, then the right column from top
// to bottom. Keyboard focus follows it.
const std::array<Ctl, kControlCount>& ReadingOrder();

}  // namespace lesson
