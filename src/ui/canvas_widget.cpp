// The canvas of the window; see canvas_widget.h.
#include "ui/canvas_widget.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/palette.h"
#include "ui/fonts.h"

namespace lesson::ui {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

MouseButton ToButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
  }
}

// Even widths sit on pixel edges and odd widths on pixel centres, so the
// straight lines are crisp and cover the rows the raster would.
QPointF LinePoint(double x, double y, int width) {
  const double offset = width % 2 == 1 ? 0.5 : 0.0;
  return {Px(x) + offset, Px(y) + offset};
}

}  // namespace

int Px(double v) {
  // Far-off places (a parked segment, a long drag outside) stay finite ints.
  const double clamped = std::clamp(v, -1.0e6, 1.0e6);
  return static_cast<int>(std::floor(clamped + 0.5));
}

// --- Overlay labels and pictures -----------------------------------------

OverlayLabel::OverlayLabel(QWidget* parent) : TextLabel(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_NoMousePropagation);
}

void OverlayLabel::mousePressEvent(QMouseEvent* e) { e->accept(); }
void OverlayLabel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void OverlayLabel::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void OverlayLabel::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

LetterPicture::LetterPicture(const QString& resource, QWidget* parent) : QWidget(parent), renderer_(resource) {
  setMouseTracking(true);
  setAttribute(Qt::WA_NoMousePropagation);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LetterPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  renderer_.render(&p, QRectF(rect()));
}

void LetterPicture::mousePressEvent(QMouseEvent* e) { e->accept(); }
void LetterPicture::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void LetterPicture::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void LetterPicture::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

// --- Drawing area --------------------------------------------------------

DrawingArea::DrawingArea(Form1& form, std::function<void()> afterEvent, QWidget* parent)
    : QWidget(parent),
      form_(form),
      afterEvent_(std::move(afterEvent)),
      rgb_(Raster::kWidth, Raster::kHeight, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("gamenArea"));
  setFixedSize(Raster::kWidth, Raster::kHeight);
  setMouseTracking(true);  // moves without a button centre the eraser cursor
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (int i = 0; i < 256; ++i) {
    const Rgb c = PaletteRgb(i);
    palette_[i] = qRgb(c.r, c.g, c.b);
  }
  // The first copy converts every pixel: the shown indices start as the
  // raster's complement, so every byte differs.
  const std::vector<std::uint8_t>& pixels = form_.gamen.raster.Pixels();
  shownIndex_.resize(pixels.size());
  std::transform(pixels.begin(), pixels.end(), shownIndex_.begin(), [](std::uint8_t v) { return static_cast<std::uint8_t>(~v); });
  CopyRaster(rect());
  form_.gamen.raster.TakeDamage();

  for (std::size_t i = 0; i < label2_.size(); ++i) {
    label2_[i].widget = new OverlayLabel(this);
    label2_[i].widget->setObjectName(QStringLiteral("Label2(%1)").arg(i));
  }
  for (std::size_t i = 0; i < label8_.size(); ++i) {
    label8_[i].widget = new OverlayLabel(this);
    label8_[i].widget->setObjectName(QStringLiteral("Label8(%1)").arg(i));
  }
  label7_.widget = new OverlayLabel(this);
  label7_.widget->setObjectName(QStringLiteral("Label7"));
  picture1_ = new LetterPicture(QStringLiteral(":/assets/ell.svg"), this);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture2_ = new LetterPicture(QStringLiteral(":/assets/em.svg"), this);
  picture2_->setObjectName(QStringLiteral("Picture2"));
  // Created last, the pictures lie above every other overlay object.
  picture1_->raise();
  picture2_->raise();

  for (const LineObject* l : LinesInOrder()) lines_.push_back({l->x1, l->y1, l->x2, l->y2, l->color, l->width, l->visible});
  const ShapeObject& s = form_.Shape1;
  shape_ = {s.left, s.top, s.width, s.height, s.visible};
  Sync();
}

// Bottom to top: the grid, the figure, the constructions, the parallel
// marks, the straight-line segments.
std::vector<const LineObject*> DrawingArea::LinesInOrder() const {
  std::vector<const LineObject*> out;
  for (const LineObject& l : form_.Line2) out.push_back(&l);
  for (const LineObject& l : form_.Line3) out.push_back(&l);
  for (const LineObject& l : form_.Line1) out.push_back(&l);
  for (const LineObject& l : form_.Line5) out.push_back(&l);
  for (const LineObject& l : form_.Line6) out.push_back(&l);
  for (const LineObject& l : form_.Line4) out.push_back(&l);
  return out;
}

QRect DrawingArea::Bounds(const LineLook& l) {
  if (!l.visible) return {};
  const int pad = l.width / 2 + 2;  // the pen's half width and round caps, with a margin
  const QRect r = QRect(QPoint(Px(l.x1), Px(l.y1)), QPoint(Px(l.x2), Px(l.y2))).normalized();
  return r.adjusted(-pad, -pad, pad, pad);
}

// A slanted line's bounding box is mostly empty: repainting a chain of small
// boxes along it (each piece's box, grown like Bounds) covers every pixel the
// pen reaches at a fraction of the area, so a drag repaints little besides
// the moving lines themselves. A line that moved a little (a drag step) gets
// one chain for both places: piece i's box holds piece i of each, which
// halves the boxes to merge; one that jumped gets a chain for each place.
QRegion DrawingArea::Band(const LineLook& before, const LineLook& after) {
  constexpr int kPiece = 24;  // pixels along the longer axis per box
  if (!before.visible && !after.visible) return {};
  if (!before.visible) return Band(after, after);
  if (!after.visible) return Band(before, before);
  const double a1x = Px(before.x1), a1y = Px(before.y1), a2x = Px(before.x2), a2y = Px(before.y2);
  const double b1x = Px(after.x1), b1y = Px(after.y1), b2x = Px(after.x2), b2y = Px(after.y2);
  const auto near = [](double ax, double ay, double bx, double by) {
    return std::abs(ax - bx) <= kPiece && std::abs(ay - by) <= kPiece;
  };
  if (!near(a1x, a1y, b1x, b1y) || !near(a2x, a2y, b2x, b2y)) return Band(before, before) + Band(after, after);
  const int pad = std::max(before.width, after.width) / 2 + 2;
  const double extent = std::max({std::abs(a2x - a1x), std::abs(a2y - a1y), std::abs(b2x - b1x), std::abs(b2y - b1y)});
  const int pieces = std::max(1, static_cast<int>(std::ceil(extent / kPiece)));
  QRegion band;
  for (int i = 0; i < pieces; ++i) {
    const double t0 = static_cast<double>(i) / pieces, t1 = static_cast<double>(i + 1) / pieces;
    const double xs[] = {a1x + (a2x - a1x) * t0, a1x + (a2x - a1x) * t1, b1x + (b2x - b1x) * t0, b1x + (b2x - b1x) * t1};
    const double ys[] = {a1y + (a2y - a1y) * t0, a1y + (a2y - a1y) * t1, b1y + (b2y - b1y) * t0, b1y + (b2y - b1y) * t1};
    const auto [xMin, xMax] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [yMin, yMax] = std::minmax_element(std::begin(ys), std::end(ys));
    const QPoint topLeft(static_cast<int>(std::floor(*xMin)), static_cast<int>(std::floor(*yMin)));
    const QPoint bottomRight(static_cast<int>(std::ceil(*xMax)), static_cast<int>(std::ceil(*yMax)));
    band += QRect(topLeft, bottomRight).adjusted(-pad, -pad, pad, pad);
  }
  return band;
}

QRect DrawingArea::Bounds(const ShapeLook& s) {
  if (!s.visible) return {};
  return QRect(Px(s.left), Px(s.top), Px(s.width), Px(s.height)).adjusted(-2, -2, 2, 2);
}

// The core reports whole 16 x 16 tiles, and a drag redraws the marks in
// place with mostly the same pixels (tens of thousands damaged, a few
// thousand changed): rows are compared as bytes with the indices last shown,
// only changed pixels are converted, and only the box of those, per row of
// tiles, is repainted.
void DrawingArea::CopyRaster(const QRect& r) {
  const QRect area = r.intersected(rgb_.rect());
  if (area.isEmpty()) return;
  const Raster& raster = form_.gamen.raster;
  const auto count = static_cast<std::size_t>(area.width());
  for (int top = area.top(); top <= area.bottom(); top += Raster::kTile) {
    const int bottom = std::min(area.bottom(), top + Raster::kTile - 1);
    int left = area.right() + 1, right = -1, first = -1, last = -1;
    for (int y = top; y <= bottom; ++y) {
      const std::uint8_t* src = raster.Row(y);
      std::uint8_t* old = shownIndex_.data() + static_cast<std::size_t>(y) * Raster::kWidth;
      if (std::memcmp(src + area.left(), old + area.left(), count) == 0) continue;
      auto* dst = reinterpret_cast<QRgb*>(rgb_.scanLine(y));
      int rowLeft = area.left(), rowRight = area.right();
      while (src[rowLeft] == old[rowLeft]) ++rowLeft;
      while (src[rowRight] == old[rowRight]) --rowRight;
      for (int x = rowLeft; x <= rowRight; ++x) {
        old[x] = src[x];
        dst[x] = palette_[src[x]];
      }
      left = std::min(left, rowLeft);
      right = std::max(right, rowRight);
      if (first < 0) first = y;
      last = y;
    }
    if (right >= 0) update(QRect(QPoint(left, first), QPoint(right, last)));
  }
}

void DrawingArea::Sync() {
  for (const PixelRect& d : form_.gamen.raster.TakeDamage()) {
    CopyRaster(QRect(d.left, d.top, d.width, d.height));
  }

  const std::vector<const LineObject*> now = LinesInOrder();
  if (now.size() != lines_.size()) {  // the grid is built once; be safe all the same
    lines_.assign(now.size(), LineLook{});
    update();
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    const LineObject& l = *now[i];
    const LineLook look{l.x1, l.y1, l.x2, l.y2, l.color, l.width, l.visible};
    if (look == lines_[i]) continue;
    update(Band(lines_[i], look));
    lines_[i] = look;
  }

  const ShapeObject& s = form_.Shape1;
  const ShapeLook shape{s.left, s.top, s.width, s.height, s.visible};
  if (!(shape == shape_)) {
    update(Bounds(shape_));
    update(Bounds(shape));
    shape_ = shape;
  }

  for (std::size_t i = 0; i < label2_.size(); ++i) SyncLabel(label2_[i], form_.Label2[i]);
  for (std::size_t i = 0; i < label8_.size(); ++i) SyncLabel(label8_[i], form_.Label8[i]);
  SyncLabel(label7_, form_.Label7);
  SyncPicture(picture1_, form_.Picture1);
  SyncPicture(picture2_, form_.Picture2);
}

void DrawingArea::SyncLabel(LabelShown& shown, const LabelObject& l) {
  // Labels rarely change during a drag: compare plain values before asking
  // Qt anything, and copy the caption only when something did change.
  const LabelObject* last = shown.last ? &*shown.last : nullptr;
  if (last && last->caption == l.caption && SameStyle(last->style, l.style) && last->fore == l.fore &&
      last->back == l.back && last->opaque == l.opaque && last->left == l.left && last->top == l.top &&
      last->visible == l.visible && last->layoutWidth == l.layoutWidth) {
    return;
  }
  OverlayLabel* w = shown.widget;
  if (!last || last->caption != l.caption || !SameStyle(last->style, l.style) || last->layoutWidth != l.layoutWidth) {
    // An unchanged caption (a name of thousands of characters, say) is not
    // converted and measured again.
    const QString text = QString::fromStdString(l.caption);
    const QFont font = FontFor(l.style, l.style.bold);
    if (w->font() != font) w->setFont(font);
    w->setText(text);
    shown.size = TextBoxSize(font, text, l.layoutWidth);
  }
  if (!last || last->fore != l.fore || last->back != l.back) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ToQColor(l.fore));
    pal.setColor(QPalette::Window, ToQColor(l.back));
    if (pal != w->palette()) w->setPalette(pal);
  }
  if (w->autoFillBackground() != l.opaque) w->setAutoFillBackground(l.opaque);
  const QRect geometry(QPoint(Px(l.left), Px(l.top)), shown.size);
  if (w->geometry() != geometry) w->setGeometry(geometry);
  if (w->isHidden() == l.visible) w->setVisible(l.visible);
  shown.last = l;
}

void DrawingArea::SyncPicture(QWidget* w, const PictureObject& p) {
  const QRect geometry(Px(p.left), Px(p.top), p.width, p.height);
  if (w->geometry() != geometry) w->setGeometry(geometry);
}

// Qt's raster engine hands a copy of 96 rows or more to its thread pool and
// waits for it: for the few hundred rows a drag repaints, the thread
// wake-ups cost more than the copy itself. Bands of 64 rows stay on this
// thread; the pixels are the same.
void DrawingArea::DrawRaster(QPainter& p, const QRect& r) const {
  constexpr int kRows = 64;
  for (int top = r.top(); top <= r.bottom(); top += kRows) {
    const QRect band(r.left(), top, r.width(), std::min(kRows, r.bottom() - top + 1));
    p.drawImage(band.topLeft(), rgb_, band);
  }
}

void DrawingArea::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect exposed = e->rect().intersected(rect());
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Nearest neighbour when scaled (pixel ratio 2, the printed page): no blur.
  if (p.paintEngine() != nullptr && p.paintEngine()->type() == QPaintEngine::Pdf) {
    // On paper one whole image, so no seams between bands show when it is enlarged.
    p.drawImage(QPoint(0, 0), rgb_);
  } else {
    for (const QRect& r : e->region()) DrawRaster(p, r.intersected(rect()));
  }

  // Aliased, like the raster's own segments: a line covers whole pixels, and
  // the pixels beside it keep the raster's colours (the marks' seeds stay visible).
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const LineLook& l : lines_) {
    if (!l.visible) continue;
    if (!Bounds(l).intersects(exposed)) continue;
    QPen pen(ToQColor(l.color), l.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (l.width == 1) pen.setCapStyle(Qt::SquareCap);  // 1-pixel grid lines reach their last pixel
    p.setPen(pen);
    p.drawLine(LinePoint(l.x1, l.y1, l.width), LinePoint(l.x2, l.y2, l.width));
  }

  if (shape_.visible && Bounds(shape_).intersects(exposed)) {
    // The largest circle that fits the box, centred in it, 1 pixel wide.
    const int w = Px(shape_.width), h = Px(shape_.height);
    const int d = std::min(w, h);
    if (d > 0) {
      const QRectF circle(Px(shape_.left) + (w - d) / 2.0 + 0.5, Px(shape_.top) + (h - d) / 2.0 + 0.5, d - 1, d - 1);
      p.setPen(QPen(ToQColor(form_.Shape1.outline), 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(circle);
    }
  }
}

void DrawingArea::mousePressEvent(QMouseEvent* e) {
  form_.MouseDown(ToButton(e->button()), e->position().x(), e->position().y());
  e->accept();
  afterEvent_();
}

void DrawingArea::mouseMoveEvent(QMouseEvent* e) {
  form_.MouseMove(e->position().x(), e->position().y());
  e->accept();
  afterEvent_();
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* e) {
  form_.MouseUp(ToButton(e->button()), e->position().x(), e->position().y());
  e->accept();
  afterEvent_();
}

// --- Frame ---------------------------------------------------------------

CanvasWidget::CanvasWidget(Form1& form, std::function<void()> afterEvent, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("gamen"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kFrame);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  area_ = new DrawingArea(form, std::move(afterEvent), this);
  area_->move(kFrame, kFrame);
}

}  // namespace lesson::ui
