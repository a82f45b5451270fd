// The drawing area's painting, bottom to top; see drawing_area.h.
#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <utility>

#include "controls/layout_rules.h"
#include "ui/canvas/canvas_surface.h"
#include "ui/canvas/drawing_area.h"
#include "ui/canvas/line_reach.h"
#include "ui/canvas/overlay_widgets.h"
#include "ui/canvas/straight_line.h"
#include "ui/window/convert.h"

namespace lesson::ui {

// The layers bottom to top, each painting only inside the repainted region.
// The raster is copied piece by piece of that region; the lines, the eraser
// circle and the ring are drawn once under the whole region (a line stroked
// again for each piece it crosses would cost more than the clip); each label
// under its own box within it.
void DrawingArea::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // Under its own surface the area is not seen in the window's image.
  if (surface_ != nullptr && CanvasSurface::IntoWindowImage(*this, p)) return;
  QImage* screen = WindowImage(p);
  PaintLayers(p, e->region(), screen, screen != nullptr, false);
}

void DrawingArea::PaintLayers(QPainter& p, const QRegion& region, QImage* buffer, bool keeps, bool onSurface) {
  // Nearest neighbour when scaled (pixel ratio 2, the printed page): no blur.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The widget's own transform, scaled in a reduced window.
  const bool oneToOne = OneToOne(p);
  const bool direct = buffer != nullptr && oneToOne && RasterView::Writes(buffer->format());
  const Layer layer{p, region.intersected(rect()), p.transform(), oneToOne, buffer, keeps, onSurface, direct};
  PaintRaster(layer);
  p.setClipRegion(layer.region);
  PaintLines(layer);
  PaintEraserCircle(layer);
  PaintRing(layer);
  PaintLetters(layer);
  PaintNameLabel(layer);
  PaintPictures(layer);
}

// On paper one whole image; into the window's own image only what changed,
// without the painter; anywhere else piece by piece of the region, each
// under its own rectangular clip (under a clip of many rectangles every copy
// would cut its output against all of them).
void DrawingArea::PaintRaster(const Layer& layer) {
  QPainter& p = layer.p;
  if (p.paintEngine() != nullptr && p.paintEngine()->type() == QPaintEngine::Pdf) {
    // No seams between bands show when the page is enlarged.
    p.drawImage(QPoint(0, 0), raster_.image());
  } else if (layer.direct) {
    CopyChanged(p, *layer.buffer, layer.region, layer.keeps);
  } else {
    for (const QRect& piece : layer.region) {
      p.setClipRect(piece);
      DrawRaster(p, piece);
    }
  }
}

// Aliased, like the raster's own segments: a line covers whole pixels, and
// the pixels beside it keep the raster's colours (the marks' seeds stay
// visible). Into a buffer drawn 1:1, a horizontal or vertical line's body is
// written straight into it and the painter draws only its ends, where the
// region reaches them.
void DrawingArea::PaintLines(const Layer& layer) const {
  QPainter& p = layer.p;
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPoint offset = layer.direct ? DeviceOffset(p) : QPoint();
  bool clipped = false;  // the painter's clip is not the region's
  for (const LineObject& l : lesson_.shown().lines) {
    if (!l.visible) continue;
    const QRect bounds = Bounds(l);
    if (!layer.region.intersects(bounds)) continue;
    const LineStroke s = StrokeOf(l);
    const QColor colour = ToQColor(l.color);
    const StraightParts parts = layer.direct ? StraightPartsOf(s, bounds) : StraightParts{};
    if (!parts.body.isEmpty()) {
      for (const QRect& r : layer.region) FillBuffer(*layer.buffer, offset, r.intersected(parts.body), colour.rgb());
      if (!layer.region.intersects(parts.head) && !layer.region.intersects(parts.tail)) continue;
      p.setClipRegion(layer.region.intersected(QRegion(parts.head).united(parts.tail)));
      clipped = true;
    } else if (clipped) {
      p.setClipRegion(layer.region);
      clipped = false;
    }
    p.setPen(QPen(colour, s.width, Qt::SolidLine, s.squareCaps ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
  }
  if (clipped) p.setClipRegion(layer.region);
}

// Where the painter puts the area's origin in its device, when it only moves it.
QPoint DrawingArea::DeviceOffset(QPainter& p) {
  return {static_cast<int>(p.deviceTransform().dx()), static_cast<int>(p.deviceTransform().dy())};
}

// Aliased, one pixel wide.
void DrawingArea::PaintEraserCircle(const Layer& layer) const {
  const ShapeObject& shape = lesson_.shown().eraserCursor;
  if (!shape.visible || !layer.region.intersects(Bounds(shape))) return;
  const CursorCircle c = CircleOf(shape);
  if (!c.shown) return;
  QPainter& p = layer.p;
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ToQColor(shape.outline), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(c.cx - c.radius, c.cy - c.radius, 2 * c.radius, 2 * c.radius));
}

// Smooth; the letters above it are painted aliased again.
void DrawingArea::PaintRing(const Layer& layer) const {
  const RingObject& ring = lesson_.shown().choiceRing;
  if (!ring.visible || !layer.region.intersects(Bounds(ring))) return;
  QPainter& p = layer.p;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(ToQColor(ring.colour), ring.width));
  p.setBrush(Qt::NoBrush);
  const CursorCircle c = RingOf(ring);
  p.drawEllipse(QPointF(c.cx, c.cy), c.radius, c.radius);
  p.setRenderHint(QPainter::Antialiasing, false);
}

// The vertices' letters, then the marks'.
void DrawingArea::PaintLetters(const Layer& layer) {
  ForEachLabel([&](LabelWidget& w, const LabelObject& l) {
    if (&w != &nameLabel_) DrawLabel(layer, w, l);
  });
}

void DrawingArea::PaintNameLabel(const Layer& layer) {
  DrawLabel(layer, nameLabel_, lesson_.shown().labels[ShownOverlay::LabelIndex(OverlayId{OverlayKind::NameLabel})]);
}

// Above everything. Among widgets they paint themselves; on the surface
// they are painted here, from an image of each drawn once while 1:1.
void DrawingArea::PaintPictures(const Layer& layer) {
  if (!layer.onSurface) return;
  QPainter& p = layer.p;
  for (LetterPicture* picture : {pictureL_, pictureM_}) {
    const QRect box = picture->geometry();
    if (picture->isHidden() || !layer.region.intersects(box)) continue;
    p.setTransform(layer.base);
    p.setClipRegion(layer.region.intersected(box));
    if (layer.oneToOne && layer.buffer != nullptr) {
      p.drawImage(box.topLeft(), picture->Image(layer.buffer->format()));
    } else {
      // As on a painter of its own: its ground aliased.
      p.setTransform(QTransform::fromTranslate(box.x(), box.y()) * layer.base);
      p.setRenderHint(QPainter::Antialiasing, false);
      picture->Draw(p);
    }
  }
}

// Painted on the screen pixel for pixel: not scaled, not on paper.
bool DrawingArea::OneToOne(QPainter& p) {
  return p.paintEngine() != nullptr && p.paintEngine()->type() == QPaintEngine::Raster &&
         p.deviceTransform().type() <= QTransform::TxTranslate && p.device() != nullptr &&
         p.device()->devicePixelRatio() == 1.0;
}

// Qt's raster engine hands a copy of 96 rows or more to its thread pool and
// waits for it: for the few hundred rows a drag repaints, the thread
// wake-ups cost more than the copy itself. Bands of 64 rows stay on this
// thread; the pixels are the same.
//
// The indices are drawn through their colour table, 1:1 and scaled alike.
void DrawingArea::DrawRaster(QPainter& p, const QRect& r) const {
  constexpr int kRows = 64;
  const QImage& image = raster_.image();
  for (int top = r.top(); top <= r.bottom(); top += kRows) {
    const QRect band(r.left(), top, r.width(), std::min(kRows, r.bottom() - top + 1));
    p.drawImage(band.topLeft(), image, band);
  }
}

// The window's own image, where the frame is painted and which keeps what
// earlier frames painted, when the painter draws into it 1:1; null for
// anything else (a grab, a scaled window).
QImage* DrawingArea::WindowImage(QPainter& p) const {
  if (!OneToOne(p) || p.paintEngine()->paintDevice() == nullptr) return nullptr;
  QBackingStore* store = backingStore();
  if (store == nullptr || p.paintEngine()->paintDevice() != store->paintDevice()) return nullptr;
  if (p.paintEngine()->paintDevice()->devType() != QInternal::Image) return nullptr;
  return static_cast<QImage*>(p.paintEngine()->paintDevice());
}

// Copies the raster into the window's image where something changed: the
// pieces reported since the last frame, the labels' boxes (a label's edges
// are blended over what lies below, so below it must be the raster again),
// and whatever the window asks to repaint beyond what this area asked (an
// exposure). Elsewhere in the repainted region the image still holds the
// frame before, which is what it must show there: the lines drawn again over
// it cover the same pixels with the same colours. Rows are copied as they
// are, without the painter, each pixel once: the copies are many and small.
void DrawingArea::CopyChanged(QPainter& p, QImage& screen, const QRegion& region, bool keeps) {
  // A window image this area has not painted before (the first frame, one
  // made anew for another screen) holds nothing of it yet; nor does one that
  // is cleared before each paint (a buffer with an alpha channel).
  const Painted into{screen.constBits(), screen.size(), screen.bytesPerLine()};
  const QRegion unasked = keeps && into == paintedInto_ && !changedDropped_ ? region.subtracted(asked_) : region;
  paintedInto_ = into;
  changedDropped_ = false;
  // The pieces, each within the repainted region and the buffer.
  const QPoint offset = DeviceOffset(p);
  // Within the area and the window's image (a window made smaller than its
  // layout shows only part of the area).
  const QRect bounds = rect().intersected(screen.rect().translated(-offset));
  pieces_.clear();
  const auto add = [&](const QRect& piece) {
    const QRect inside = piece.intersected(bounds);
    if (inside.isEmpty()) return;
    for (const QRect& r : region) {
      const QRect q = inside.intersected(r);
      if (!q.isEmpty()) pieces_.push_back(q);
    }
  };
  for (const QRect& r : changed_) add(r);
  changed_.clear();
  asked_ = QRegion();
  for (const QRect& r : unasked) add(r);
  // What is blended over what lies below (the letters, the pictures, the
  // smooth ring) is drawn again over the raster, never over itself.
  ForEachLabel([&](const LabelWidget& w, const LabelObject& l) {
    if (w.measured) add(Box(l, w));
  });
  for (const LetterPicture* picture : {pictureL_, pictureM_})
    if (!picture->isHidden()) add(picture->geometry());
  add(Bounds(lesson_.shown().choiceRing));
  raster_.CopyScreen(pieces_, screen, offset);
  // The lines that left: the raster again under their old reach, within the
  // region (its rectangles lie in bands of rows, left to right).
  const QImage& from = raster_.screen();
  uchar* to = screen.bits();  // one detach check, not one per row
  const qsizetype toLine = screen.bytesPerLine();
  for (const LineStroke& line : leaving_) {
    auto band = region.begin();
    RowsOfReach(line, reach_);
    for (const auto& [y, left, right] : reach_) {
      if (y < bounds.top() || y > bounds.bottom()) continue;
      while (band != region.end() && band->bottom() < y) ++band;
      for (auto r = band; r != region.end() && r->top() <= y; ++r) {
        const int x0 = std::max({left, r->left(), bounds.left()}), x1 = std::min({right, r->right(), bounds.right()});
        if (x0 > x1) continue;
        std::memcpy(to + (y + offset.y()) * toLine + qsizetype{x0 + offset.x()} * 4,
                    from.constScanLine(y) + qsizetype{x0} * 4, static_cast<std::size_t>(x1 - x0 + 1) * 4);
      }
    }
  }
  leaving_.clear();
}

// As a label widget of its own would paint it: the ground when it has one,
// the caption from the top left with the face's trims, clipped to its box.
// The labels come last: each sets its own clip and origin, and nothing
// after them needs the painter's state back.
void DrawingArea::DrawLabel(const Layer& layer, LabelWidget& w, const LabelObject& l) {
  const QRect box = w.measured ? Box(l, w) : QRect();
  if (box.isEmpty() || !layer.region.intersects(box)) return;
  QPainter& p = layer.p;
  const QTransform& base = layer.base;
  p.setTransform(base);
  p.setClipRegion(layer.region.intersected(box));
  if (layer.oneToOne && !w.image.isNull()) {
    p.drawImage(box.topLeft(), w.image);
    return;
  }
  if (l.opaque) p.fillRect(box, w.back);
  p.setTransform(QTransform::fromTranslate(box.x(), box.y()) * base);
  w.caption.DrawTrimmed(p, w.font, w.fore, w.text, box.size(), w.leadTrim, w.topTrim);
}

}  // namespace lesson::ui
