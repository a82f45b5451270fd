// The labels draw their captions from a layout kept between paints; what
// they show must be exactly what Qt's drawText shows for the same box, for
// every face, weight, slant and alignment the window uses, at both pixel
// ratios, and again after the caption or the font changes. The canvas's
// letters are painted from an image of their caption, which must show
// exactly what drawing them shows, over whatever the raster holds.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

#include "controls/overlay.h"
#include "raster/palette.h"
#include "ui/window/convert.h"
#include "ui/window/fonts.h"
#include "ui/window/text_label.h"

namespace lesson::ui {
namespace {

struct Case {
  TextStyle style;
  Qt::Alignment align;
};

QImage Blank(qreal ratio) {
  QImage image(static_cast<int>(220 * ratio), static_cast<int>(70 * ratio), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(192, 255, 192));
  return image;
}

// The box a label gives: trimmed at the top and on the left, as in the window.
QRect BoxFor(const QFont& font, const QString& text) {
  return QRect(0, 0, 200, 50).adjusted(-LeadTrim(font, text), -TopTrim(font), 0, 0).translated(10, 10);
}

QImage WithDrawText(const QFont& font, Qt::Alignment align, const QString& text, qreal ratio) {
  QImage image = Blank(ratio);
  QPainter p(&image);
  p.setLayoutDirection(Qt::LeftToRight);  // as a widget's painter starts
  p.setFont(font);
  p.setPen(QColor(255, 0, 0));
  p.drawText(BoxFor(font, text), static_cast<int>(align) | Qt::TextSingleLine, text);
  return image;
}

QImage WithLayout(CaptionLayout& layout, const QFont& font, Qt::Alignment align, const QString& text, qreal ratio) {
  QImage image = Blank(ratio);
  QPainter p(&image);
  p.setLayoutDirection(Qt::LeftToRight);  // as a widget's painter starts
  p.setFont(font);
  p.setPen(QColor(255, 0, 0));
  layout.Draw(p, BoxFor(font, text), align, text);
  return image;
}

TEST(CaptionLayout, DrawsWhatDrawTextDrawsForEveryStyleOfTheWindow) {
  const std::vector<Case> cases = {
      {{Face::PGothic, 12, false, false}, Qt::AlignLeft | Qt::AlignTop},
      {{Face::PGothic, 24, true, false}, Qt::AlignLeft | Qt::AlignTop},
      {{Face::PGothic, 36, false, false}, Qt::AlignRight | Qt::AlignTop},
      {{Face::PGothic, 20.25, true, false}, Qt::AlignLeft | Qt::AlignTop},
      {{Face::PMincho, 21.75, true, false}, Qt::AlignLeft | Qt::AlignTop},
      {{Face::Kyokasho, 20.25, true, true}, Qt::AlignLeft | Qt::AlignTop},
      {{Face::Kyokasho, 24, true, true}, Qt::AlignRight | Qt::AlignTop},
      {{Face::Default, 0, false, false}, Qt::AlignLeft | Qt::AlignTop},
  };
  // Letters, measures, headings, a name with spaces and one far wider than
  // the box; then texts drawText handles itself (tab, line break, leading
  // space on the right).
  const std::vector<QString> texts = {
      QStringLiteral("Ａ"),         QStringLiteral("ｃ"),           QStringLiteral("ℓ"),
      QStringLiteral("m"),          QStringLiteral("123"),          QStringLiteral("45.5"),
      QStringLiteral("∠ａ ="),      QStringLiteral("度"),           QStringLiteral("平行線と角"),
      QStringLiteral("山田 太郎 "), QStringLiteral("<b>&amp;</b>"), QString(60, QChar(u'あ')),
      QStringLiteral("a\tb"),       QStringLiteral("a\nb"),         QStringLiteral(" 12"),
  };
  for (const qreal ratio : {1.0, 2.0}) {
    for (const Case& c : cases) {
      for (const bool bold : {c.style.bold, !c.style.bold}) {
        const QFont font = FontFor(c.style, bold);
        CaptionLayout layout;  // one per label: kept across texts, as a label's is
        for (const QString& text : texts) {
          const QImage expected = WithDrawText(font, c.align, text, ratio);
          // Twice: first laid out, then from the kept layout.
          for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(WithLayout(layout, font, c.align, text, ratio), expected)
                << "text " << text.toStdString() << ", face " << font.family().toStdString() << " " << font.pixelSize()
                << " px, bold " << bold << ", ratio " << ratio << ", pass " << pass;
          }
        }
      }
    }
  }
}

TEST(CaptionLayout, AFontChangeWithTheSameTextIsDrawnInTheNewFont) {
  CaptionLayout layout;
  const QString text = QStringLiteral("∠ａ =");
  const QFont regular = FontFor({Face::PGothic, 24, false, false}, false);
  const QFont bold = FontFor({Face::PGothic, 24, false, false}, true);
  ASSERT_NE(WithDrawText(regular, Qt::AlignLeft | Qt::AlignTop, text, 1),
            WithDrawText(bold, Qt::AlignLeft | Qt::AlignTop, text, 1));
  WithLayout(layout, regular, Qt::AlignLeft | Qt::AlignTop, text, 1);
  EXPECT_EQ(WithLayout(layout, bold, Qt::AlignLeft | Qt::AlignTop, text, 1),
            WithDrawText(bold, Qt::AlignLeft | Qt::AlignTop, text, 1));
}

// Over stripes of every colour the raster can hold, a letter painted from
// its image is pixel for pixel the letter drawn; and here (no subpixel
// smoothing) every letter of the canvas has its image, so the window uses it.
TEST(CaptionImage, EveryCanvasLetterPaintedFromItsImageShowsWhatDrawingItShows) {
  const Overlay overlay;
  std::vector<LabelObject> letters;
  for (int i = 0; i < 6; ++i) letters.push_back(overlay.VertexLetter(i));
  for (int i = 0; i < 3; ++i) letters.push_back(overlay.MarkLetter(i));
  for (const LabelObject& l : letters) {
    const QString text = ToQString(l.caption);
    SCOPED_TRACE(text.toStdString());
    const QFont font = FontFor(l.style, l.style.bold);
    const QSize size = TextBoxSize(font, text, l.layoutWidth);
    const int lead = LeadTrim(font, text), top = TopTrim(font);
    const QColor fore = ToQColor(l.fore);
    const QImage image = CaptionImage(font, fore, text, size, lead, top);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), size);
    for (int offset = 0; offset < 256; offset += size.height()) {
      QImage drawn(size, QImage::Format_RGB32);
      for (int y = 0; y < size.height(); ++y) {
        const Rgb c = PaletteRgb((offset + y) % 256);
        for (int x = 0; x < size.width(); ++x) drawn.setPixel(x, y, qRgb(c.r, c.g, c.b));
      }
      QImage painted = drawn.copy();
      {
        QPainter p(&drawn);
        p.setClipRect(drawn.rect());
        p.setFont(font);
        p.setPen(fore);
        CaptionLayout layout;
        layout.Draw(p, QRect(QPoint(0, 0), size).adjusted(-lead, -top, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
      }
      {
        QPainter p(&painted);
        p.drawImage(0, 0, image);
      }
      ASSERT_EQ(painted, drawn) << "over the colours from index " << offset;
    }
  }
}

}  // namespace
}  // namespace lesson::ui
