// Maps the layout's text styles to installed fonts: the Windows faces where
// present, else Debian's IPA and Klee faces of the same kind. Sizes are set in
// pixels (points x 96 / 72) so the fixed layout holds on any screen.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include "controls/controls.h"

namespace lesson::ui {

// The family used for a face; the first installed of its candidates.
QString FamilyFor(Face face);
// Points to whole logical pixels at the layout's 96 dpi.
int PixelsFor(double points);
// The font of a text style; `bold` is the live weight (buttons that show a mode).
QFont FontFor(const TextStyle& style, bool bold);
// The window's own font for controls without a style: sans-serif, 12 px, regular.
QFont DefaultUiFont();
// The font of the measures beside "°": the style's font, condensed where the
// face's digits are wider than the layout face's half an em (IPAPGothic's
// are 0.625 em), so that " 360" fits between the canvas and the degree sign
// as " 33" does in the layout.
QFont MeasureFont(const TextStyle& style);
// Whether any of the Japanese faces, listed or substitute, is installed.
bool AnyJapaneseFaceInstalled();
// The one-line warning for standard error when none is.
QString NoJapaneseFaceWarning();
// The box of a label sized to its text: the caption's advance (with the slant
// of an italic face) by the line height. An empty caption keeps the layout
// width `emptyWidth`. Widths are capped where the window system's 16-bit
// coordinates end; nothing past the canvas is seen anyway.
QSize TextBoxSize(const QFont& font, const QString& text, int emptyWidth);
// How far a face's ascent exceeds that of the usual Japanese faces (Klee One
// is tall): labels lift their text by this much, and their box is this much
// shorter, so the glyphs stand where the layout's face puts them.
int TopTrim(const QFont& font);
// Likewise on the left: Klee One centres its full-width letters in a whole em,
// so "ａ" starts far right of its box; labels start at the ink (less 1 px),
// as a proportional face does, and their box is this much narrower.
int LeadTrim(const QFont& font, const QString& text);

}  // namespace lesson::ui
