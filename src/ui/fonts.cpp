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
