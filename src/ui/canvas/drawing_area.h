// The 802 x 626 drawing area inside the canvas's frame. It paints the
// overlay as the lesson last reported it (Lesson::shown) and the raster as
// last reported (RasterView), and repaints exactly what the lesson reports
// changed, old places from what the report says was there before; it
// keeps only what Qt needs (the raster's indices as last reported, the
// labels' captions as measured and drawn). It paints, bottom to top, the
// raster, the lines, the eraser circle, the choice ring, the letters, the
// name label and the two pictures (PaintLayers). The letters and the name
// label also have child widgets that paint nothing but swallow pointer input
// over them, as the lesson wants, and the two pictures are child widgets
// above it all. Pointer events and keys on the area go to the lesson, in
// drawing-area pixels.
//
// In a window of its own the canvas paints into its own surface
// (canvas_surface.h), which lies above this widget: each frame is painted
// there at once, and the pointer reaches the area and the children above it
// through RoutePointer. Anywhere else (the reduced window, a grab, the
// printed page, the copied figure) the widget paints itself as any widget.
//   drawing_area.cpp         the lesson's changes become what is shown and repainted
//   drawing_area_events.cpp  the pointer, the keys and the focus
//   drawing_area_paint.cpp   the layers
#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "controls/layout_rules.h"
#include "lesson/lesson.h"
#include "ui/canvas/damage.h"
#include "ui/canvas/line_reach.h"
#include "ui/canvas/raster_view.h"
#include "ui/window/text_label.h"

namespace lesson::ui {

class CanvasSurface;
class LetterPicture;
class OverlayLabel;

// Whole pixels from the model's real coordinates (WholePixel); every overlay
// object is placed through this one rule.
int Px(double v);

class DrawingArea : public QWidget {
 public:
  // afterEvent is told whether the event was a pointer move (shown with the
  // next frame) or a press or release (shown at once).
  DrawingArea(Lesson& lesson, std::function<void(bool move)> afterEvent, QWidget* parent);

  // Shows what the lesson reported changed: copies the written raster
  // rectangles, measures the reported labels, and schedules repaints of the
  // places that changed (a moved object's old place too), merged into a
  // handful of rectangles.
  void Show(const Changes& changes);

  // Tells the lesson that something took the pointer or the keyboard away
  // (Lesson::EndGesture), and shows what that ended at once.
  void EndGesture();

  // Frames go to `surface` from now on, the area at `offset` in it.
  void UseSurface(CanvasSurface* surface, QPoint offset);
  CanvasSurface* surface() const { return surface_; }
  // Paints `region` (area coordinates) of the frame as last shown; the
  // painter's origin is the area's. `buffer`: the image the painter draws
  // into pixel for pixel, when there is one (rows are then written into it
  // directly); `keeps` tells that it still holds the frame before outside
  // what this frame changed; `onSurface`, that the pictures are painted too
  // (among widgets they paint themselves).
  void PaintLayers(QPainter& p, const QRegion& region, QImage* buffer, bool keeps, bool onSurface);
  // A pointer event from the surface at `at` (area coordinates), handed to
  // what lies there as Qt would hand it among widgets: the child above the
  // area or the area, the one a button was pressed on while any is held, and
  // the focus to the area on a press.
  void RoutePointer(const QMouseEvent& e, QPointF at);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  // The figure by keys while the area has the focus (A, B, C, the arrows,
  // Escape); the frame shows the focus.
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  static QRect Bounds(const LineObject& l);
  static void Band(const LineObject& before, const LineObject& after, Damage& out);
  static QRect Bounds(const ShapeObject& s);
  static QRect Bounds(const RingObject& r);
  void FocusChanged();
  void Announce(const QString& words);
  // Input (drawing_area_events.cpp): Qt's rounded pointer places made exact.
  static void TrackExactPointer();
  // A move to p (area coordinates) with those buttons held.
  void MoveTo(Qt::MouseButtons buttons, QPointF p);

  // Painting (drawing_area_paint.cpp): one frame's painter and what it paints.
  struct Layer {
    QPainter& p;
    QRegion region;   // the repainted part of the area
    QTransform base;  // the widget's own transform
    bool oneToOne;    // pixel for pixel on the screen (OneToOne)
    QImage* buffer;   // the image drawn into pixel for pixel, if any
    bool keeps;       // it holds the frame before
    bool onSurface;   // the pictures are painted too
    bool direct;      // rows are written straight into buffer
  };
  void PaintRaster(const Layer& layer);
  void PaintLines(const Layer& layer) const;
  void PaintEraserCircle(const Layer& layer) const;
  void PaintRing(const Layer& layer) const;
  void PaintLetters(const Layer& layer);
  void PaintNameLabel(const Layer& layer);
  void PaintPictures(const Layer& layer);
  static bool OneToOne(QPainter& p);
  static QPoint DeviceOffset(QPainter& p);
  QImage* WindowImage(QPainter& p) const;
  void CopyChanged(QPainter& p, QImage& screen, const QRegion& region, bool keeps);
  void DrawRaster(QPainter& p, const QRect& r) const;
  // A label's caption as Qt measured and drew it for the label last
  // reported: a letter that only moved is not converted or measured again.
  struct LabelWidget {
    OverlayLabel* widget = nullptr;
    bool measured = false;
    QSize size;
    QString text;
    QFont font;
    int leadTrim = 0, topTrim = 0;  // of the face, as measured with the caption
    QColor fore, back;
    CaptionLayout caption;
    QImage image;  // the caption drawn once (CaptionImage); null: drawn each time
  };
  LabelWidget& LabelOf(OverlayId id);
  // Where a label is painted, by its object and its measured caption; empty while hidden.
  static QRect Box(const LabelObject& l, const LabelWidget& w);
  void ShowLabel(LabelWidget& shown, const LabelObject* before, const LabelObject& l);
  void DrawLabel(const Layer& layer, LabelWidget& w, const LabelObject& l);
  // Puts the labels' widgets where their labels are painted.
  void PlaceLabelWidgets();
  void ShowPicture(QWidget* w, const PictureObject& p);
  // Each label's widget with the label as last reported, in stacking order.
  template <typename F>
  void ForEachLabel(F f) {
    const std::vector<LabelObject>& shown = lesson_.shown().labels;
    std::size_t i = 0;
    for (LabelWidget& l : vertexLetters_) f(l, shown[i++]);
    for (LabelWidget& l : markLetters_) f(l, shown[i++]);
    f(nameLabel_, shown[i]);
  }

  Lesson& lesson_;
  std::function<void(bool move)> afterEvent_;
  RasterView raster_;
  Damage damage_;  // what the frame being made repaints
  Damage bands_;   // of it, the boxes round the lines that moved
  // Since the window last painted this area: the pieces that changed, the
  // lines that left their places (taken off by their reach, line_reach.h),
  // and the merged boxes asked to be repainted. Past a frame's worth they
  // are dropped and the next frame copies its whole region (a scaled window
  // never copies them).
  std::vector<QRect> changed_;
  std::vector<LineStroke> leaving_;
  bool changedDropped_ = false;
  QRegion asked_;
  // CopyChanged's pieces and a leaving line's rows, kept for their room.
  std::vector<QRect> pieces_;
  std::vector<ReachRow> reach_;
  // The window image the area last painted into.
  struct Painted {
    const uchar* bits = nullptr;
    QSize size;
    qsizetype stride = 0;
    bool operator==(const Painted&) const = default;
  };
  Painted paintedInto_;
  std::array<LabelWidget, 6> vertexLetters_{};
  std::array<LabelWidget, 3> markLetters_{};
  LabelWidget nameLabel_;
  // A label moved while the pointer was held on the canvas, and its widget
  // has not followed yet.
  bool labelWidgetsBehind_ = false;
  LetterPicture* pictureL_ = nullptr;
  LetterPicture* pictureM_ = nullptr;
  CanvasSurface* surface_ = nullptr;
  QPoint surfaceOffset_;
  // The widget a button was pressed on (null: none, or the frame) while
  // any is held.
  QPointer<QWidget> pointerTarget_;
  bool pointerHeld_ = false;
};

}  // namespace lesson::ui
