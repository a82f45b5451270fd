// What the lesson reported changed becomes the places to repaint; see drawing_area.h. Its events are in
// drawing_area_events.cpp, its painting in drawing_area_paint.cpp.
#include "ui/canvas/drawing_area.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "lesson/texts.h"
#include "ui/canvas/announcement.h"
#include "ui/canvas/canvas_surface.h"
#include "ui/canvas/overlay_widgets.h"
#include "ui/window/convert.h"
#include "ui/window/fonts.h"

namespace lesson::ui {

namespace {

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
  KeepSpokenDescription(this, ToQString(kDrawingAreaHelp));  // before anything names the area
  setAccessibleName(ToQString(kDrawingAreaName));
  TrackExactPointer();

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
    const double xs[] = {a1x + (a2x - a1x) * t0, a1x + (a2x - a1x) * t1, b1x + (b2x - b1x) * t0,
                         b1x + (b2x - b1x) * t1};
    const double ys[] = {a1y + (a2y - a1y) * t0, a1y + (a2y - a1y) * t1, b1y + (b2y - b1y) * t0,
                         b1y + (b2y - b1y) * t1};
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

QRect DrawingArea::Box(const LabelObject& l, const LabelWidget& w) {
  return l.visible ? QRect(QPoint(Px(l.left), Px(l.top)), w.size) : QRect();
}

void DrawingArea::Show(const Changes& changes) {
  // The lesson reports the rectangles it wrote, in whole 16 x 16 tiles.
  const Raster& raster = lesson_.raster();
  const auto stride = static_cast<std::size_t>(raster.Width());
  for (const PixelRect& d : changes.raster) {
    raster_.Copy(raster.Pixels().data(), stride, QRect(d.left, d.top, d.width, d.height), damage_);
  }
  // Nothing was on the screen before the first report.
  if (changes.everything) damage_.Add(rect());

  const ShownOverlay& o = lesson_.shown();
  bool labels = false;
  for (std::size_t k = 0; k < changes.overlay.size(); ++k) {
    const OverlayId id = changes.overlay[k];
    const OverlayObject& before = changes.before[k];
    switch (id.kind) {
      case OverlayKind::VertexLetter:
      case OverlayKind::MarkLetter:
      case OverlayKind::NameLabel:
        ShowLabel(LabelOf(id), changes.everything ? nullptr : &std::get<LabelObject>(before),
                  o.labels[ShownOverlay::LabelIndex(id)]);
        labels = true;
        break;
      case OverlayKind::PictureL: ShowPicture(pictureL_, o.pictureL); break;
      case OverlayKind::PictureM: ShowPicture(pictureM_, o.pictureM); break;
      case OverlayKind::EraserCursor:
        if (changes.everything) break;
        damage_.Add(Bounds(std::get<ShapeObject>(before)));
        damage_.Add(Bounds(o.eraserCursor));
        break;
      case OverlayKind::ChoiceRing:
        if (changes.everything) break;
        damage_.Add(Bounds(std::get<RingObject>(before)));
        damage_.Add(Bounds(o.choiceRing));
        break;
      default:
        if (!changes.everything) {
          const auto& was = std::get<LineObject>(before);
          Band(was, o.lines[o.LineIndex(id)], bands_);
          if (was.visible) leaving_.push_back(StrokeOf(was));
        }
        break;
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
  if (!damage_.Empty() || !bands_.Empty()) {
    // What changed, before the pieces are merged: inside the merged boxes
    // the rest of the screen is as it was. Round a moved line only its old
    // reach changed (leaving_); its boxes are repainted.
    for (const QRect& r : damage_.Rects(Damage::Merge::No)) changed_.push_back(r);
    for (const QRect& r : bands_.Rects(Damage::Merge::No)) damage_.Add(r);
    constexpr std::size_t kMostPieces = 4096, kMostLines = 512;
    if (changed_.size() > kMostPieces || leaving_.size() > kMostLines) {
      changed_.clear();
      leaving_.clear();
      changedDropped_ = true;
    }
    QRegion repaint;
    for (const QRect& r : damage_.Rects()) repaint += r;
    asked_ += repaint;
    // In its own surface the frame is painted and flushed now.
    if (surface_ != nullptr)
      surface_->Repaint(repaint.translated(surfaceOffset_));
    else
      update(repaint);
  }
  damage_.Clear();
  bands_.Clear();
}

void DrawingArea::UseSurface(CanvasSurface* surface, QPoint offset) {
  surface_ = surface;
  surfaceOffset_ = offset;
}

// `before`: the label as last reported, null when it was never shown.
void DrawingArea::ShowLabel(LabelWidget& shown, const LabelObject* before, const LabelObject& l) {
  OverlayLabel* w = shown.widget;
  const LabelObject* last = shown.measured ? before : nullptr;
  const QRect was = last ? Box(*last, shown) : QRect();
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
    shown.image = l.opaque
                      ? QImage()
                      : CaptionImage(shown.font, shown.fore, shown.text, shown.size, shown.leadTrim, shown.topTrim);
  }
  shown.measured = true;
  const QRect box = Box(l, shown);
  if (repaint || box != was) {
    damage_.Add(was.intersected(rect()));
    damage_.Add(box.intersected(rect()));
  }
}

void DrawingArea::PlaceLabelWidgets() {
  ForEachLabel([](LabelWidget& w, const LabelObject& l) {
    if (!w.measured) return;
    const QRect geometry(QPoint(Px(l.left), Px(l.top)), w.size);
    if (w.widget->geometry() != geometry) w.widget->setGeometry(geometry);
    if (w.widget->isHidden() == l.visible) w.widget->setVisible(l.visible);
  });
}

void DrawingArea::ShowPicture(QWidget* w, const PictureObject& p) {
  const QRect geometry(Px(p.left), Px(p.top), p.width, p.height);
  if (w->geometry() == geometry) return;
  // Among widgets Qt repaints both places; on the surface the area does.
  if (surface_ != nullptr) {
    damage_.Add(w->geometry().intersected(rect()));
    damage_.Add(geometry.intersected(rect()));
  }
  w->setGeometry(geometry);
}

}  // namespace lesson::ui
