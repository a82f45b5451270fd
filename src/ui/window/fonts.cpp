// Font choice for the shell; see fonts.h.
#include "ui/window/fonts.h"

#include "controls/layout_rules.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace lesson::ui {

namespace {

// The layout's face, then its substitute: fontconfig still finds a face of
// the kind when neither is installed.
QStringList Candidates(Face face) {
  const FaceFamilies& f = FamiliesOf(face);
  return {QString::fromUtf8(f.layout.data(), static_cast<qsizetype>(f.layout.size())),
          QString::fromUtf8(f.substitute.data(), static_cast<qsizetype>(f.substitute.size()))};
}

}  // namespace

QString FamilyFor(Face face) {
  // Looked up once per face: the window asks for fonts after every event.
  static std::array<QString, 4> chosen;
  QString& family = chosen[static_cast<std::size_t>(face)];
  if (family.isEmpty()) {
    const QStringList candidates = Candidates(face);
    const QStringList installed = QFontDatabase::families();
    family = candidates.back();
    for (const QString& candidate : candidates) {
      if (installed.contains(candidate, Qt::CaseInsensitive)) {
        family = candidate;
        break;
      }
    }
  }
  return family;
}

bool SubstituteDraws(Face face) { return FamilyFor(face) == Candidates(face).back(); }

QFont FontFor(const TextStyle& style, bool bold) {
  QFont font(FamilyFor(style.face));
  font.setPixelSize(PixelsOf(style));
  // Klee One has no bold; its SemiBold is the heaviest weight it ships.
  const bool klee = font.family().compare(QStringLiteral("Klee One"), Qt::CaseInsensitive) == 0;
  font.setWeight(bold ? (klee ? QFont::DemiBold : QFont::Bold) : QFont::Normal);
  const int stretch = StretchOf(style.face, SubstituteDraws(style.face));
  if (stretch != 100) font.setStretch(stretch);
  font.setItalic(style.italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont DefaultUiFont() { return FontFor(TextStyle{}, false); }

QFont MeasureFont(const TextStyle& style) {
  QFont font = FontFor(style, style.bold);
  const QFontMetricsF fm(font);
  qreal widest = 0;
  for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, fm.horizontalAdvance(QLatin1Char(d)));
  const int base = font.stretch() > 0 ? font.stretch() : 100;
  const int stretch = MeasureStretch(widest, font.pixelSize(), base);
  if (stretch != base) font.setStretch(stretch);
  return font;
}

bool AnyJapaneseFaceInstalled() {
  const QStringList installed = QFontDatabase::families();
  for (Face face : {Face::PGothic, Face::PMincho, Face::Kyokasho})
    for (const QString& candidate : Candidates(face))
      if (installed.contains(candidate, Qt::CaseInsensitive)) return true;
  return false;
}

QString NoJapaneseFaceWarning() {
  return QStringLiteral(
      "heikousen: warning: no Japanese font found (neither the MS and HG faces nor IPAPGothic, IPAPMincho, "
      "Klee One); the captions will show as boxes. Install fonts-ipafont-gothic, fonts-ipafont-mincho and "
      "fonts-klee.");
}

namespace {

// Where the ink of a slanted caption ends, as drawn: for a face Qt slants
// itself (Klee One has no italic) its metrics shear the glyphs' whole boxes
// and overstate the ink by a few pixels, which the browser does not.
int DrawnInkRight(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  const int pad = fm.height();
  QImage image(fm.horizontalAdvance(text) + 2 * pad, fm.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(pad, pad + fm.ascent(), text);
  }
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (qAlpha(image.pixel(x, y)) != 0) return x + 1 - pad;
  return 0;
}

}  // namespace

CaptionMetrics MetricsOf(const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  CaptionMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.height() - fm.ascent();
  if (text.isEmpty()) return m;
  m.advance = fm.horizontalAdvance(text);
  // Only the lesson's own slanted captions, short and fixed, are drawn to be measured.
  constexpr qsizetype kLongestDrawn = 64;
  if (font.italic())
    m.inkRight = text.size() <= kLongestDrawn ? DrawnInkRight(font, text) : fm.boundingRect(text).right() + 1;
  m.leftBearing = fm.leftBearing(text.front());
  return m;
}

CaptionBox CaptionBoxFor(const QFont& font, const QString& text, int emptyWidth) {
  return CaptionBoxOf(font.pixelSize(), font.italic(), text.isEmpty(), emptyWidth, MetricsOf(font, text));
}

int TopTrim(const QFont& font) { return lesson::TopTrim(QFontMetrics(font).ascent(), font.pixelSize()); }

int LeadTrim(const QFont& font, const QString& text) {
  if (text.isEmpty()) return 0;
  return lesson::LeadTrim(QFontMetrics(font).leftBearing(text.front()));
}

QSize TextBoxSize(const QFont& font, const QString& text, int emptyWidth) {
  const CaptionBox b = CaptionBoxFor(font, text, emptyWidth);
  return {b.width, b.height};
}

}  // namespace lesson::ui
