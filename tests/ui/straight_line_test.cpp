// A horizontal or vertical line written as its body plus the painter's ends
// gives exactly the pixels the painter gives for the whole line, at every
// width, parity and length the overlay's lines can have.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <string>

#include "controls/layout_rules.h"
#include "ui/canvas/straight_line.h"

namespace lesson::ui {
namespace {

// Each line is drawn twice and the images compared pixel by pixel. One holds the painter's whole
// line; the other gets the body from StraightPartsOf through FillBuffer, then the same line
// painted under a clip that admits just the head and tail.
constexpr QRgb kGround = qRgb(255, 255, 255);
constexpr QRgb kInk = qRgb(0, 0, 255);

void Draw(QPainter& p, const LineStroke& s) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(kInk), s.width, Qt::SolidLine, s.squareCaps ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
}

// The pixels that differ, and where the first lies.
std::string Differences(const QImage& a, const QImage& b) {
  int n = 0;
  std::string first;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) first = std::to_string(x) + "," + std::to_string(y);
  // An empty string means the images are equal, which is what the test expects.
  return n == 0 ? std::string() : std::to_string(n) + " px from " + first;
}

TEST(StraightLine, BodyAndPaintedEndsAreThePaintersWholeLine) {
  const QSize size(840, 120);
  const QPoint offset(3, 2);  // the area's place in the buffer
  // In the painter's shifted coordinates: 837 x 118, so the area ends at the buffer's right and
  // bottom edges.
  const QRect area(QPoint(), size - QSize(offset.x(), offset.y()));
  int straight = 0;
  for (int width = 1; width <= 6; ++width)
    for (const bool horizontal : {true, false})
      for (const int length : {0, 1, 2, 3, 4, 7, 16, 99, 750})
        for (const int at : {20, 21, 57}) {
          // Vertical lines start at y 10 in an area 118 high, so 750 would run out of it; this
          // limit drops 99 too.
          if (!horizontal && length > 90) continue;
          LineObject l;
          l.width = width;
          l.x1 = horizontal ? 25 : at;
          l.y1 = horizontal ? at : 10;
          l.x2 = horizontal ? 25 + length : at;
          l.y2 = horizontal ? at : 10 + length;
          for (const bool reversed : {false, true}) {
            // Swaps the ends in place, so the unreversed pass has to come first.
            if (reversed) std::swap(l.x1, l.x2), std::swap(l.y1, l.y2);
            const LineStroke s = StrokeOf(l);
            QImage whole(size, QImage::Format_RGB32), parts(size, QImage::Format_RGB32);
            whole.fill(kGround);
            parts.fill(kGround);
            {
              QPainter p(&whole);
              p.translate(offset);
              Draw(p, s);
            }
            const StraightParts cut = StraightPartsOf(s, area);
            if (!cut.body.isEmpty()) ++straight;
            FillBuffer(parts, offset, cut.body, kInk);
            {
              QPainter p(&parts);
              p.translate(offset);
              // With no body the painter draws the whole line. Otherwise the clip keeps it off the
              // body, so a pixel FillBuffer missed shows up as a difference.
              p.setClipRegion(cut.body.isEmpty() ? QRegion(area) : QRegion(cut.head).united(cut.tail));
              Draw(p, s);
            }
            EXPECT_EQ(Differences(whole, parts), "")
                << "width " << width << (horizontal ? " horizontal" : " vertical") << " length " << length << " at "
                << at << (reversed ? " reversed" : "");
          }
        }
  // Uncut lines would only compare the painter with itself.
  EXPECT_GT(straight, 100) << "the lines were meant to be cut";
}

}  // namespace
}  // namespace lesson::ui
