// The canvas of the window; see canvas_widget.h.
#include "ui/canvas_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "controls/layout_rules.h"
#include "lesson/texts.h"
#include "ui/convert.h"
#include "ui/fonts.h"

namespace lesson::ui {

namespace {

MouseButton ToButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
  }
}

// Qt hands a widget the pointer rounded to whole logical pixels, the window
// system's place divided by the scale and rounded, so in a scaled window it
// can be the pixel beside the one under the pointer. The window itself gets
// the exact place: this remembers it, for the widget to take instead.
class ExactPointer : public QObject {
 public:
  static ExactPointer& Get() {
    static ExactPointer* p = [] {
      auto* f = new ExactPointer(qApp);
      qApp->installEventFilter(f);
      return f;
    }();
    return *p;
  }
  // The place of `e` in `w`'s coordinates, exact where the window saw it.
  QPointF In(const QWidget& w, const QMouseEvent& e) const {
    if (!seen_ || e.timestamp() != timestamp_ || e.type() != type_ || e.globalPosition().toPoint() != global_.toPoint())
      return e.position();
    return w.mapFromGlobal(global_);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type t = e->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease) && o->isWindowType()) {
      const auto* m = static_cast<QMouseEvent*>(e);
      seen_ = true;
      timestamp_ = m->timestamp();
      type_ = t;
      global_ = m->globalPosition();
    }
    return false;
  }

 private:
  using QObject::QObject;
  bool seen_ = false;
  quint64 timestamp_ = 0;
  QEvent::Type type_ = QEvent::None;
  QPointF global_;
};

RasterView::Palette ScreenPalette() {
  RasterView::Palette p{};
  for (int i = 0; i < 256; ++i) {
    const Rgb c = PaletteRgb(i);
    p[static_cast<std::size_t>(i)] = qRgb(c.r, c.g, c.b);
  }
  return p;
}

}  // namespace

int Px(double v) { return WholePixel(v); }

// --- Overlay labels and pictures -----------------------------------------

OverlayLabel::OverlayLabel(QWidget* parent) : TextLabel(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_NoMousePropagation);
}

void OverlayLabel::paintEvent(QPaintEvent*) {}  // the canvas paints it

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

DrawingArea::DrawingArea(Lesson& lesson, std::function<void(bool move)> afterEvent, QWidget* parent)
    : QWidget(parent),
      lesson_(lesson),
      afterEvent_(std::move(afterEvent)),
      raster_(lesson.raster().Width(), lesson.raster().Height(), ScreenPalette()) {
  setObjectName(QStringLiteral("canvasArea"));
  setFixedSize(raster_.image().size());
  setMouseTracking(true);  // moves without a button centre the eraser cursor
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(ToQString(kDrawingAreaName));
  setAccessibleDescription(ToQString(kDrawingAreaHelp));
  ExactPointer::Get();

  // Object names for finding them: their role in the overlay.
  for (std::size_t i = 0; i < vertexLetters_.size(); ++i) {
    vertexLetters_[i].widget = new OverlayLabel(this);
    vertexLetters_[i].widget->setObjectName(QStringLiteral("vertexLetter%1").arg(i));
  }
  for (std::size_t i = 0; i < markLetters_.size(); ++i) {
    markLetters_[i].widget = new OverlayLabel(this);
    markLetters_[i].widget->setObjectName(QStringLiteral("markLetter%1").arg(i));
  }
  nameLabel_.widget = new OverlayLabel(this);
  nameLabel_.widget->setObjectName(QStringLiteral("nameLabel"));
  pictureL_ = new LetterPicture(QStringLiteral(":/assets/ell.svg"), this);
  pictureL_->setObjectName(QStringLiteral("pictureL"));
  pictureM_ = new LetterPicture(QStringLiteral(":/assets/em.svg"), this);
  pictureM_->setObjectName(QStringLiteral("pictureM"));
  // Created last, the pictures lie above every other overlay object.
  pictureL_->raise();
  pictureM_->raise();

  // The lesson has started (the grid is made): the set of lines is fixed from here.
  lesson_.overlay().ForEachLine([&](OverlayId, const LineObject& l) { lines_.push_back(l); });
  shape_ = lesson_.overlay().eraserCursor;
}

DrawingArea::LabelWidget& DrawingArea::LabelOf(OverlayId id) {
  switch (id.kind) {
    case OverlayKind::VertexLetter: return vertexLetters_[static_cast<std::size_t>(id.index)];
    case OverlayKind::MarkLetter: return markLetters_[static_cast<std::size_t>(id.index)];
    default: return nameLabel_;
  }
}

QRect DrawingArea::Bounds(const LineObject& l) {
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
void DrawingArea::Band(const LineObject& before, const LineObject& after, Damage& out) {
  constexpr int kPiece = 24;  // pixels along the longer axis per box
  if (!before.visible && !after.visible) return;
  if (!before.visible) return Band(after, after, out);
  if (!after.visible) return Band(before, before, out);
  const double a1x = Px(before.x1), a1y = Px(before.y1), a2x = Px(before.x2), a2y = Px(before.y2);
  const double b1x = Px(after.x1), b1y = Px(after.y1), b2x = Px(after.x2), b2y = Px(after.y2);
  const auto near = [](double ax, double ay, double bx, double by) {
    return std::abs(ax - bx) <= kPiece && std::abs(ay - by) <= kPiece;
  };
  if (!near(a1x, a1y, b1x, b1y) || !near(a2x, a2y, b2x, b2y)) {
    Band(before, before, out);
    Band(after, after, out);
    return;
  }
  const int pad = std::max(before.width, after.width) / 2 + 2;
  const double extent = std::max({std::abs(a2x - a1x), std::abs(a2y - a1y), std::abs(b2x - b1x), std::abs(b2y - b1y)});
  const int pieces = std::max(1, static_cast<int>(std::ceil(extent / kPiece)));
  for (int i = 0; i < pieces; ++i) {
    const double t0 = static_cast<double>(i) / pieces, t1 = static_cast<double>(i + 1) / pieces;
    const double xs[] = {a1x + (a2x - a1x) * t0, a1x + (a2x - a1x) * t1, b1x + (b2x - b1x) * t0, b1x + (b2x - b1x) * t1};
    const double ys[] = {a1y + (a2y - a1y) * t0, a1y + (a2y - a1y) * t1, b1y + (b2y - b1y) * t0, b1y + (b2y - b1y) * t1};
    const auto [xMin, xMax] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [yMin, yMax] = std::minmax_element(std::begin(ys), std::end(ys));
    const QPoint topLeft(static_cast<int>(std::floor(*xMin)), static_cast<int>(std::floor(*yMin)));
    const QPoint bottomRight(static_cast<int>(std::ceil(*xMax)), static_cast<int>(std::ceil(*yMax)));
    out.Add(QRect(topLeft, bottomRight).adjusted(-pad, -pad, pad, pad));
  }
}

QRect DrawingArea::Bounds(const RingObject& r) {
  if (!r.visible) return {};
  const int reach = static_cast<int>(std::ceil(r.radius)) + r.width + 2;
  return QRect(Px(r.x) - reach, Px(r.y) - reach, 2 * reach + 1, 2 * reach + 1);
}

QRect DrawingArea::Bounds(const ShapeObject& s) {
  if (!s.visible) return {};
  return QRect(Px(s.left), Px(s.top), Px(s.width), Px(s.height)).adjusted(-2, -2, 2, 2);
}

void DrawingArea::Show(const Changes& changes) {
  // The lesson reports the rectangles it wrote, in whole 16 x 16 tiles.
  const Raster& raster = lesson_.raster();
  const auto stride = static_cast<std::size_t>(raster.Width());
  for (const PixelRect& d : changes.raster) {
    raster_.Copy(raster.Pixels().data(), stride, QRect(d.left, d.top, d.width, d.height), damage_);
  }

  const Overlay& o = lesson_.overlay();
  const auto reported = [&](OverlayId id) {
    return std::find(changes.overlay.begin(), changes.overlay.end(), id) != changes.overlay.end();
  };
  std::size_t i = 0;
  o.ForEachLine([&](OverlayId id, const LineObject& l) {
    if (reported(id)) {
      Band(lines_[i], l, damage_);
      lines_[i] = l;
    }
    ++i;
  });
  bool labels = false;
  for (const OverlayId id : changes.overlay) {
    switch (id.kind) {
      case OverlayKind::VertexLetter:
        ShowLabel(LabelOf(id), o.VertexLetter(id.index));
        labels = true;
        break;
      case OverlayKind::MarkLetter:
        ShowLabel(LabelOf(id), o.MarkLetter(id.index));
        labels = true;
        break;
      case OverlayKind::NameLabel:
        ShowLabel(nameLabel_, o.nameLabel);
        labels = true;
        break;
      case OverlayKind::PictureL: ShowPicture(pictureL_, o.pictureL); break;
      case OverlayKind::PictureM: ShowPicture(pictureM_, o.pictureM); break;
      case OverlayKind::EraserCursor:
        damage_.Add(Bounds(shape_));
        damage_.Add(Bounds(o.eraserCursor));
        shape_ = o.eraserCursor;
        break;
      case OverlayKind::ChoiceRing:
        damage_.Add(Bounds(ring_));
        damage_.Add(Bounds(o.choiceRing));
        ring_ = o.choiceRing;
        break;
      default: break;  // the lines, above
    }
  }
  // While a button is held on the canvas the pointer stays with it (Qt's
  // implicit grab), so the labels' widgets, which only take the pointer,
  // follow their labels when the gesture is over: a drag moves no widget.
  labelWidgetsBehind_ = labelWidgetsBehind_ || labels;
  if (labelWidgetsBehind_ && lesson_.held() == 0) {
    PlaceLabelWidgets();
    labelWidgetsBehind_ = false;
  }
  if (!damage_.Empty()) {
    // What changed, before the pieces are merged: inside the merged boxes
    // the rest of the screen is as it was.
    for (const QRect& r : damage_.Rects(Damage::Merge::No)) changed_.push_back(r);
    QRegion repaint;
    for (const QRect& r : damage_.Rects()) repaint += r;
    asked_ += repaint;
    update(repaint);
  }
  damage_.Clear();
}

void DrawingArea::ShowLabel(LabelWidget& shown, const LabelObject& l) {
  OverlayLabel* w = shown.widget;
  const LabelObject* last = shown.shown ? &*shown.shown : nullptr;
  bool repaint = !last || last->opaque != l.opaque;
  // The caption is converted and measured again only when it or its font
  // changed (a name of thousands of characters is costly to measure).
  if (!last || last->caption != l.caption || !(last->style == l.style) || last->layoutWidth != l.layoutWidth) {
    shown.text = ToQString(l.caption);
    shown.font = FontFor(l.style, l.style.bold);
    if (w->font() != shown.font) w->setFont(shown.font);
    if (w->text() != shown.text) w->setText(shown.text);
    shown.size = TextBoxSize(shown.font, shown.text, l.layoutWidth);
    shown.leadTrim = LeadTrim(shown.font, shown.text);
    shown.topTrim = TopTrim(shown.font);
    repaint = true;
  }
  if (!last || !(last->fore == l.fore) || !(last->back == l.back)) {
    shown.fore = ToQColor(l.fore);
    shown.back = ToQColor(l.back);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, shown.fore);
    pal.setColor(QPalette::Window, shown.back);
    if (pal != w->palette()) w->setPalette(pal);
    repaint = true;
  }
  // A letter is painted from an image of it while the window is 1:1; the
  // name label, with its ground and a caption of any length, is drawn.
  if (repaint) {
    shown.image = l.opaque ? QImage()
                           : CaptionImage(shown.font, shown.fore, shown.text, shown.size, shown.leadTrim, shown.topTrim);
  }
  const QRect before = shown.box;
  shown.box = l.visible ? QRect(QPoint(Px(l.left), Px(l.top)), shown.size) : QRect();
  if (repaint || shown.box != before) {
    damage_.Add(before.intersected(rect()));
    damage_.Add(shown.box.intersected(rect()));
  }
  shown.shown = l;
}

void DrawingArea::PlaceLabelWidgets() {
  ForEachLabel([](LabelWidget& l) {
    if (!l.shown) return;
    const QRect geometry(QPoint(Px(l.shown->left), Px(l.shown->top)), l.size);
    if (l.widget->geometry() != geometry) l.widget->setGeometry(geometry);
    if (l.widget->isHidden() == l.shown->visible) l.widget->setVisible(l.shown->visible);
  });
}

// As a label widget of its own would paint it: the ground when it has one,
// the caption from the top left with the face's trims, clipped to its box.
// The labels come last: each sets its own clip and origin, and nothing
// after them needs the painter's state back.
void DrawingArea::DrawLabel(QPainter& p, const QTransform& base, const QRegion& region, bool oneToOne,
                            LabelWidget& l) {
  if (l.box.isEmpty() || !region.intersects(l.box)) return;
  p.setTransform(base);
  p.setClipRegion(region.intersected(l.box));
  if (oneToOne && !l.image.isNull()) {
    p.drawImage(l.box.topLeft(), l.image);
    return;
  }
  if (l.shown->opaque) p.fillRect(l.box, l.back);
  p.setTransform(QTransform::fromTranslate(l.box.x(), l.box.y()) * base);
  l.caption.DrawTrimmed(p, l.font, l.fore, l.text, l.box.size(), l.leadTrim, l.topTrim);
}

void DrawingArea::ShowPicture(QWidget* w, const PictureObject& p) {
  const QRect geometry(Px(p.left), Px(p.top), p.width, p.height);
  if (w->geometry() != geometry) w->setGeometry(geometry);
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
// At 1:1 the RGB pixels are copied as they are; scaled (the reduced window,
// a pixel ratio of 2) Qt samples an image of indices at other places than
// one in RGB, so there the indices are drawn, as the scaled window always has.
void DrawingArea::DrawRaster(QPainter& p, const QRect& r) const {
  constexpr int kRows = 64;
  const QImage& image = OneToOne(p) ? raster_.screen() : raster_.image();
  for (int top = r.top(); top <= r.bottom(); top += kRows) {
    const QRect band(r.left(), top, r.width(), std::min(kRows, r.bottom() - top + 1));
    p.drawImage(band.topLeft(), image, band);
  }
}

// The window's own image, where the frame is painted and which keeps what
// earlier frames painted, when the painter draws into it 1:1 in RGB; null
// for anything else (a grab, a scaled window, a window of another format).
QImage* DrawingArea::WindowImage(QPainter& p) const {
  if (!OneToOne(p) || p.paintEngine()->paintDevice() == nullptr) return nullptr;
  QBackingStore* store = backingStore();
  if (store == nullptr || p.paintEngine()->paintDevice() != store->paintDevice()) return nullptr;
  if (p.paintEngine()->paintDevice()->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(p.paintEngine()->paintDevice());
  const QImage::Format f = image->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_ARGB32) return nullptr;
  return image;
}

// Copies the raster into the window's image where something changed: the
// pieces reported since the last frame, the labels' boxes (a label's edges
// are blended over what lies below, so below it must be the raster again),
// and whatever the window asks to repaint beyond what this area asked (an
// exposure). Elsewhere in the repainted region the image still holds the
// frame before, which is what it must show there: the lines drawn again over
// it cover the same pixels with the same colours. Rows are copied as they
// are, without the painter: the copies are many and small.
void DrawingArea::CopyChanged(QPainter& p, QImage& screen, const QRegion& region) {
  // A window image this area has not painted before (the first frame, one
  // made anew for another screen) holds nothing of it yet.
  const Painted into{screen.constBits(), screen.size(), screen.bytesPerLine()};
  const QRegion unasked = into == paintedInto_ ? region.subtracted(asked_) : region;
  paintedInto_ = into;
  std::vector<QRect> pieces = std::move(changed_);
  changed_.clear();
  asked_ = QRegion();
  for (const QRect& r : unasked) pieces.push_back(r);
  ForEachLabel([&](LabelWidget& l) {
    if (!l.box.isEmpty()) pieces.push_back(l.box);
  });
  const QPoint offset(static_cast<int>(p.deviceTransform().dx()), static_cast<int>(p.deviceTransform().dy()));
  const QImage& from = raster_.screen();
  // Within the area, the raster and the window's image (a window made
  // smaller than its layout shows only part of the area).
  const QRect bounds = rect().intersected(from.rect()).intersected(screen.rect().translated(-offset));
  // Rows by address: one detach check for the whole copy, not one per row.
  uchar* to = screen.bits();
  const auto toLine = static_cast<std::size_t>(screen.bytesPerLine());
  const uchar* source = from.constBits();
  const auto fromLine = static_cast<std::size_t>(from.bytesPerLine());
  for (const QRect& piece : pieces) {
    for (const QRect& part : region) {
      const QRect r = piece.intersected(part).intersected(bounds);
      if (r.isEmpty()) continue;
      const auto bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* src = source + static_cast<std::size_t>(y) * fromLine + static_cast<std::size_t>(r.left()) * sizeof(QRgb);
        uchar* dst = to + static_cast<std::size_t>(y + offset.y()) * toLine +
                     static_cast<std::size_t>(r.left() + offset.x()) * sizeof(QRgb);
        std::memcpy(dst, src, bytes);
      }
    }
  }
}

// The raster piece by piece of what is repainted, each under its own
// rectangular clip (under a clip of many rectangles every copy would cut its
// output against all of them); then every line, the eraser circle and the
// labels once, under the whole repainted region (a line stroked again for
// each piece it crosses would cost more than the clip).
void DrawingArea::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // Nearest neighbour when scaled (pixel ratio 2, the printed page): no blur.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRegion region = e->region().intersected(rect());
  if (p.paintEngine() != nullptr && p.paintEngine()->type() == QPaintEngine::Pdf) {
    // On paper one whole image, so no seams between bands show when it is enlarged.
    p.drawImage(QPoint(0, 0), raster_.image());
    // Nothing of the area's lines beyond its edge, as on the screen.
    p.setClipRegion(region);
  } else if (QImage* screen = WindowImage(p)) {
    CopyChanged(p, *screen, region);
    p.setClipRegion(region);
  } else {
    for (const QRect& piece : region) {
      p.setClipRect(piece);
      DrawRaster(p, piece);
    }
    p.setClipRegion(region);
  }
  // Aliased, like the raster's own segments: a line covers whole pixels, and
  // the pixels beside it keep the raster's colours (the marks' seeds stay visible).
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const LineObject& l : lines_) {
    if (!l.visible) continue;
    if (!region.intersects(Bounds(l))) continue;
    const LineStroke s = StrokeOf(l);
    p.setPen(QPen(ToQColor(l.color), s.width, Qt::SolidLine, s.squareCaps ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
  }
  if (shape_.visible && region.intersects(Bounds(shape_))) {
    const CursorCircle c = CircleOf(shape_);
    if (c.shown) {
      p.setPen(QPen(ToQColor(shape_.outline), 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(c.cx - c.radius, c.cy - c.radius, 2 * c.radius, 2 * c.radius));
    }
  }
  if (ring_.visible && region.intersects(Bounds(ring_))) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ToQColor(ring_.colour), ring_.width));
    p.setBrush(Qt::NoBrush);
    const CursorCircle c = RingOf(ring_);
    p.drawEllipse(QPointF(c.cx, c.cy), c.radius, c.radius);
    p.setRenderHint(QPainter::Antialiasing, false);
  }
  const QTransform base = p.transform();  // the widget's own, scaled in a reduced window
  const bool oneToOne = OneToOne(p);
  ForEachLabel([&](LabelWidget& l) { DrawLabel(p, base, region, oneToOne, l); });
}

// The lesson decides what each pointer event means (the gesture contract):
// the area forwards what Qt reports, in window pixels whatever the scale.
void DrawingArea::mousePressEvent(QMouseEvent* e) {
  const QPointF p = ExactPointer::Get().In(*this, *e);
  lesson_.PointerPress(ToButton(e->button()), p.x(), p.y());
  e->accept();
  afterEvent_(false);
}

void DrawingArea::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = ExactPointer::Get().In(*this, *e);
  lesson_.PointerMove(static_cast<ButtonSet>(e->buttons().toInt()), p.x(), p.y());
  e->accept();
  afterEvent_(true);
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  const QPointF p = ExactPointer::Get().In(*this, *e);
  if (lesson_.PointerRelease(ToButton(e->button()), p.x(), p.y())) afterEvent_(false);
}

void DrawingArea::EndGesture() {
  if (lesson_.EndGesture()) afterEvent_(false);
}

// --- The figure by keys ----------------------------------------------------

void DrawingArea::keyPressEvent(QKeyEvent* e) {
  const Qt::KeyboardModifiers other = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  std::optional<Lesson::Key> key;
  switch (e->key()) {
    case Qt::Key_A: key = Lesson::Key::A; break;
    case Qt::Key_B: key = Lesson::Key::B; break;
    case Qt::Key_C: key = Lesson::Key::C; break;
    case Qt::Key_Left: key = Lesson::Key::Left; break;
    case Qt::Key_Right: key = Lesson::Key::Right; break;
    case Qt::Key_Up: key = Lesson::Key::Up; break;
    case Qt::Key_Down: key = Lesson::Key::Down; break;
    case Qt::Key_Escape: key = Lesson::Key::Escape; break;
    default: break;
  }
  if (!key || other != Qt::NoModifier) return QWidget::keyPressEvent(e);
  e->accept();
  lesson_.KeyPressed(*key, (e->modifiers() & Qt::ShiftModifier) != 0);
  // Steps are shown as moves are, once per refresh however fast a key repeats.
  const bool step = *key != Lesson::Key::A && *key != Lesson::Key::B && *key != Lesson::Key::C && *key != Lesson::Key::Escape;
  afterEvent_(step);
}

void DrawingArea::keyReleaseEvent(QKeyEvent* e) {
  QWidget::keyReleaseEvent(e);
  if (e->isAutoRepeat()) return;
  const std::string words = lesson_.KeysRested();
  if (words.empty()) return;
  afterEvent_(false);  // what is told is on the screen first
  Announce(ToQString(words));
}

// Qt 6.4 has no announcement event. The area's description becomes the
// words and Qt tells the change (DescriptionChanged, over AT-SPI
// "accessible-description"), which Orca speaks for the object that has the
// focus; the name stays what the area is. The description goes back to the
// help when the focus leaves, so nothing said earlier (a measure since
// hidden) is heard again.
void DrawingArea::Announce(const QString& words) {
  if (accessibleDescription() == words) return;
  setAccessibleDescription(words);  // which tells no one by itself in Qt 6.4
  QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void DrawingArea::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  FocusChanged();
}

void DrawingArea::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  lesson_.EndKeyChoice();
  setAccessibleDescription(ToQString(kDrawingAreaHelp));
  afterEvent_(false);
  FocusChanged();
}

// Only the frame around the area is painted again, not the area.
void DrawingArea::FocusChanged() {
  if (QWidget* frame = parentWidget()) frame->update(QRegion(frame->rect()).subtracted(geometry()));
}

bool DrawingArea::event(QEvent* e) {
  // Another widget took the pointer with an explicit grab (a popup), or the
  // window lost the keyboard to another window (a dialog, another program):
  // nothing of a gesture may outlast that. (Qt tells only top-level widgets
  // of an activation change; the deactivation itself reaches every child.)
  if (e->type() == QEvent::UngrabMouse || e->type() == QEvent::WindowDeactivate) EndGesture();
  return QWidget::event(e);
}

// --- Frame ---------------------------------------------------------------

CanvasWidget::CanvasWidget(Lesson& lesson, std::function<void(bool move)> afterEvent, QWidget* parent)
    : QFrame(parent) {
  setObjectName(ToQString(LayoutOf(Ctl::Canvas).name));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kWindow.canvasFrame);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  area_ = new DrawingArea(lesson, std::move(afterEvent), this);
  area_->move(kWindow.canvasFrame, kWindow.canvasFrame);
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
  if (!area_->hasFocus()) return QFrame::paintEvent(e);
  QPainter p(this);
  const QColor mark = ToQColor(kFocusMark);
  const QRect r = rect();
  const int kFrame = kWindow.canvasFrame;
  p.fillRect(QRect(r.left(), r.top(), r.width(), kFrame), mark);
  p.fillRect(QRect(r.left(), r.bottom() - kFrame + 1, r.width(), kFrame), mark);
  p.fillRect(QRect(r.left(), r.top(), kFrame, r.height()), mark);
  p.fillRect(QRect(r.right() - kFrame + 1, r.top(), kFrame, r.height()), mark);
}

}  // namespace lesson::ui
