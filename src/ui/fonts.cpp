// Font choice for the shell; see fonts.h.
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace lesson::ui {

namespace {

constexpr int kDefaultPixels = 12;  // the classic 9 pt UI font at 96 dpi
// Ascent of the Japanese UI faces (MS and IPA alike), in ems.
constexpr double kUsualAscent = 0.88;

QStringList Candidates(Face face) {
  switch (face) {
    case Face::PMincho: return {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")};
    case Face::Kyokasho: return {QStringLiteral("HGP教科書体"), QStringLiteral("Klee One")};
    case Face::PGothic:
    case Face::Default: break;
  }
  return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")};
}

}  // namespace

QString FamilyFor(Face face) {
  // Looked up once per face: the window asks for fonts after every event.
  static std::array<QString, 4> chosen;
  QString& family = chosen[static_cast<std::size_t>(face)];
  if (family.isEmpty()) {
    const QStringList candidates = Candidates(face);
    const QStringList installed = QFontDatabase::families();
    family = candidates.back();  // fontconfig still finds a face of the kind
    for (const QString& candidate : candidates) {
      if (installed.contains(candidate, Qt::CaseInsensitive)) {
        family = candidate;
        break;
      }
    }
  }
  return family;
}

int PixelsFor(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QFont FontFor(const TextStyle& style, bool bold) {
  QFont font(FamilyFor(style.face));
  font.setPixelSize(style.points > 0 ? PixelsFor(style.points) : kDefaultPixels);
  // Klee One has no bold; its SemiBold is the heaviest weight it ships.
  const bool klee = font.family().compare(QStringLiteral("Klee One"), Qt::CaseInsensitive) == 0;
  font.setWeight(bold ? (klee ? QFont::DemiBold : QFont::Bold) : QFont::Normal);
  // Its full-width letters are a whole em wide, where a proportional
  // textbook face is narrow: condensed, "∠ａ =" fits the right column again.
  if (klee) font.setStretch(85);
  font.setItalic(style.italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont DefaultUiFont() { return FontFor(TextStyle{}, false); }

QFont MeasureFont(const TextStyle& style) {
  // The layout face's digits are half an em wide ("33" is 48 px at 48 px).
  constexpr double kLayoutDigit = 0.5;
  QFont font = FontFor(style, style.bold);
  const QFontMetricsF fm(font);
  qreal widest = 0;
  for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, fm.horizontalAdvance(QLatin1Char(d)));
  const qreal wanted = kLayoutDigit * font.pixelSize();
  if (widest > wanted) {
    // QFont::setStretch takes whole percent; rounding down never overshoots.
    const int base = font.stretch() > 0 ? font.stretch() : 100;
    const int stretch = static_cast<int>(std::floor(base * wanted / widest));
    font.setStretch(std::clamp(stretch, 50, 100));
  }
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

int TopTrim(const QFont& font) {
  const QFontMetrics fm(font);
  const int usual = static_cast<int>(std::lround(kUsualAscent * font.pixelSize()));
  return std::max(0, fm.ascent() - usual);
}

int LeadTrim(const QFont& font, const QString& text) {
  if (text.isEmpty()) return 0;
  return std::max(0, QFontMetrics(font).leftBearing(text.front()) - 1);
}

QSize TextBoxSize(const QFont& font, const QString& text, int emptyWidth) {
  const QFontMetrics fm(font);
  constexpr int kMaxWidth = 32000;
  const int height = fm.height() - TopTrim(font);
  if (text.isEmpty()) return {emptyWidth, height};
  int width = fm.horizontalAdvance(text);
  if (font.italic() && width < kMaxWidth) width = std::max(width, fm.boundingRect(text).right() + 1);
  return {std::min(width - LeadTrim(font, text), kMaxWidth), height};
}

}  // namespace lesson::ui
