// The raster as shown: the reported pixels in their palette colours, nothing
// outside them touched, and only the places whose colour changed repainted.
#include <gtest/gtest.h>

#include <QRegion>
#include <cstdint>
#include <vector>

#include "ui/canvas/raster_view.h"

namespace lesson::ui {
namespace {

// Large enough that the far-apart changes below are not worth one box.
constexpr int kW = 200, kH = 200;

RasterView::Palette TestPalette() {
  RasterView::Palette p{};
  for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = qRgb(i, 255 - i, (i * 7) & 0xff);
  p[15] = qRgb(255, 255, 255);  // white, as the image starts
  return p;
}

struct Fixture {
  std::vector<std::uint8_t> raster = std::vector<std::uint8_t>(kW * kH, 15);
  RasterView view{kW, kH, TestPalette()};
  void Set(int x, int y, std::uint8_t v) { raster[static_cast<std::size_t>(y * kW + x)] = v; }
  QRegion Copy(const QRect& r) {
    Damage d;
    view.Copy(raster.data(), kW, r, d);
    QRegion out;
    for (const QRect& x : d.Rects()) out += x;
    return out;
  }
  // What the screen is painted from, which must agree with the indices.
  QRgb Shown(int x, int y) const {
    EXPECT_EQ(view.screen().pixel(x, y), view.image().pixel(x, y)) << x << "," << y;
    return view.screen().pixel(x, y);
  }
};

TEST(RasterView, TheReportedPixelsAreShownInTheirColoursAndOnlyChangesAreRepainted) {
  Fixture f;
  const RasterView::Palette palette = TestPalette();
  f.Set(3, 4, 12);
  f.Set(150, 4, 9);    // the same band of rows, far to the right
  f.Set(5, 180, 200);  // another band, far below
  f.Set(190, 190, 1);  // outside the rectangle reported below
  const QRegion repainted = f.Copy(QRect(0, 0, 160, 200));
  EXPECT_EQ(f.Shown(3, 4), palette[12]);
  EXPECT_EQ(f.Shown(150, 4), palette[9]);
  EXPECT_EQ(f.Shown(5, 180), palette[200]);
  EXPECT_EQ(f.Shown(190, 190), qRgb(255, 255, 255)) << "a pixel outside the reported rectangle was converted";
  for (const QPoint p : {QPoint(3, 4), QPoint(150, 4), QPoint(5, 180)})
    EXPECT_TRUE(repainted.contains(p)) << p.x() << "," << p.y();
  // Rows with nothing changed, and the columns beyond the changes, are not repainted.
  EXPECT_FALSE(repainted.contains(QPoint(3, 10)));
  EXPECT_FALSE(repainted.contains(QPoint(20, 180)));
  EXPECT_FALSE(repainted.contains(QPoint(155, 4)));
  EXPECT_FALSE(repainted.contains(QPoint(100, 100)));

  // The same pixels written again: only the one not converted before.
  EXPECT_EQ(f.Copy(QRect(0, 0, kW, kH)), QRegion(190, 190, 1, 1));
  EXPECT_TRUE(f.Copy(QRect(0, 0, kW, kH)).isEmpty());
  // One pixel back to white: only its place.
  f.Set(150, 4, 15);
  EXPECT_EQ(f.Copy(QRect(144, 0, 16, 16)), QRegion(150, 4, 1, 1));
  EXPECT_EQ(f.Shown(150, 4), palette[15]);
}

TEST(RasterView, ARectangleReachingBeyondTheImageIsClippedToIt) {
  Fixture f;
  f.Set(0, 0, 3);
  f.Set(kW - 1, kH - 1, 4);
  const QRegion repainted = f.Copy(QRect(-10, -10, kW + 20, kH + 20));
  EXPECT_EQ(f.Shown(0, 0), TestPalette()[3]);
  EXPECT_EQ(f.Shown(kW - 1, kH - 1), TestPalette()[4]);
  EXPECT_TRUE(QRegion(0, 0, kW, kH).united(repainted) == QRegion(0, 0, kW, kH));
  EXPECT_TRUE(f.Copy(QRect(kW, 0, 10, 10)).isEmpty());
}

// A frame's pieces overlap and reach past the raster; what lies in none of
// them keeps the frame before.
TEST(RasterView, TheScreenIsCopiedUnderTheUnionOfThePiecesAndNowhereElse) {
  Fixture f;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) f.Set(x, y, static_cast<std::uint8_t>((x + 3 * y) % 256));
  f.Copy(QRect(0, 0, kW, kH));
  const QPoint offset(5, 7);
  constexpr QRgb kBefore = qRgb(1, 2, 3);
  QImage to(kW + 10, kH + 10, QImage::Format_RGB32);
  to.fill(kBefore);
  std::vector<QRect> pieces = {QRect(10, 10, 30, 20),  QRect(20, 15, 40, 30), QRect(60, 12, 5, 5),
                               QRect(41, 30, 10, 10),  QRect(100, 10, 1, 1),  QRect(150, 150, 80, 80),
                               QRect(-20, 100, 30, 3), QRect(10, 10, 30, 20), QRect(0, 199, 200, 1),
                               QRect(300, 300, 5, 5),  QRect(30, 44, 40, 2)};
  QRegion expected;
  for (const QRect& r : pieces) expected += r.intersected(QRect(0, 0, kW, kH));
  f.view.CopyScreen(pieces, to, offset);
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const QRgb want = expected.contains(QPoint(x, y)) ? f.Shown(x, y) : kBefore;
      if (to.pixel(x + offset.x(), y + offset.y()) != want && wrong++ < 5) ADD_FAILURE() << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
  // Nothing beyond the raster's place in the buffer is touched.
  for (int x = 0; x < to.width(); ++x) EXPECT_EQ(to.pixel(x, 0), kBefore);
}

}  // namespace
}  // namespace lesson::ui
