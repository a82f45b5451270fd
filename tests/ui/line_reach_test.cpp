// Every pixel the painter gives a line of the overlay lies in the line's
// reach, at every width and for slants all round, so copying the raster back
// under the reach takes a moved line off the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "controls/layout_rules.h"
#include "ui/canvas/line_reach.h"

namespace lesson::ui {
namespace {

// Sweeps pen widths, angles and lengths, paints each line without antialiasing on a white image,
// and marks the rows RowsOfReach reports in a grid of the same size. Each inked pixel must be
// marked. The check runs one way only: a reach larger than the ink passes.
TEST(LineReach, HoldsEveryPixelThePainterGivesTheLine) {
  constexpr int kSize = 160;
  constexpr QRgb kGround = qRgb(255, 255, 255);
  int lines = 0;
  for (int width = 1; width <= 6; ++width)
    for (int angle = 0; angle < 360; angle += 7)
      for (const double length : {0.0, 1.0, 2.6, 9.0, 37.3, 60.0}) {
        LineObject l;
        l.width = width;
        // The start moves off whole pixels with the angle: 7 gives 80 + 1 * 0.3 and 80 - 1 * 0.4.
        l.x1 = 80 + angle % 3 * 0.3;
        l.y1 = 80 - angle % 2 * 0.4;
        l.x2 = l.x1 + length * std::cos(angle * std::numbers::pi / 180);
        l.y2 = l.y1 + length * std::sin(angle * std::numbers::pi / 180);
        const LineStroke s = StrokeOf(l);
        QImage image(kSize, kSize, QImage::Format_RGB32);
        image.fill(kGround);
        {
          QPainter p(&image);
          p.setRenderHint(QPainter::Antialiasing, false);
          p.setPen(QPen(Qt::black, s.width, Qt::SolidLine, s.squareCaps ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin));
          p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
        }
        std::vector<std::vector<bool>> reach(kSize, std::vector<bool>(kSize, false));
        std::vector<ReachRow> rows;
        RowsOfReach(s, rows);
        int last = -1;
        for (const auto& [y, left, right] : rows) {
          // Checked before the grid is indexed. Rows must come in strictly rising y, and starting
          // from -1 this also rules out negative ones.
          ASSERT_TRUE(y > last && y < kSize && left >= 0 && right < kSize) << y << ": " << left << ".." << right;
          for (int x = left; x <= right; ++x) reach[y][x] = true;
          last = y;
        }
        int outside = 0, inked = 0;
        std::string first;
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x) {
            if (image.pixel(x, y) == kGround) continue;
            ++inked;
            if (!reach[y][x] && outside++ == 0) first = std::to_string(x) + "," + std::to_string(y);
          }
        EXPECT_EQ(outside, 0) << "width " << width << " angle " << angle << " length " << length << ": from " << first;
        if (inked > 0) ++lines;
      }
  // The sweep makes 6 * 52 * 6 = 1872 lines; without this count, images left blank would pass.
  EXPECT_GT(lines, 1000);
}

}  // namespace
}  // namespace lesson::ui
