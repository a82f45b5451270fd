// Maps the layout's text styles to installed fonts and measures captions in
// them. The faces, sizes, stretches, trims and boxes are the core's rules
// (controls/layout_rules.h); this only asks Qt for the fonts and metrics.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include "controls/controls.h"
#include "controls/layout_rules.h"

namespace lesson::ui {

// The family used for a face: the layout's where installed, else the substitute.
QString FamilyFor(Face face);
// Whether the substitute draws the face (the layout's face is not installed).
bool SubstituteDraws(Face face);
// The font of a text style; `bold` is the live weight (buttons that show a mode).
QFont FontFor(const TextStyle& style, bool bold);
// The window's own font for controls without a style: sans-serif, 12 px, regular.
QFont DefaultUiFont();
// The font of the measures beside "°": the style's font at the stretch
// MeasureStretch gives for its widest digit.
QFont MeasureFont(const TextStyle& style);
// Whether any of the Japanese faces, listed or substitute, is installed.
bool AnyJapaneseFaceInstalled();
// The one-line warning for standard error when none is.
QString NoJapaneseFaceWarning();
// What the core's caption rules need of a caption in a font.
CaptionMetrics MetricsOf(const QFont& font, const QString& text);
// The box and trims of a caption (CaptionBoxOf); an empty one keeps `emptyWidth`.
CaptionBox CaptionBoxFor(const QFont& font, const QString& text, int emptyWidth);
QSize TextBoxSize(const QFont& font, const QString& text, int emptyWidth);
// The trims of a caption in a font (lesson::TopTrim, lesson::LeadTrim).
int TopTrim(const QFont& font);
int LeadTrim(const QFont& font, const QString& text);

}  // namespace lesson::ui
