// The 802 x 626 drawing area inside the canvas's frame. It keeps what it
// shows of the lesson (Show: the raster as shown, the lines, the eraser
// shape, the labels' boxes) and repaints exactly what the lesson reports
// changed; it paints, bottom to top, the raster, the lines, the eraser
// circle, the choice ring, the letters and the name label (paintEvent). The
// letters and the name label also have child widgets that paint nothing but
// swallow pointer input over them, as the lesson wants, and the two pictures
// are child widgets above it all. Pointer events and keys on the area go to
// the lesson, in drawing-area pixels.
//   drawing_area.cpp         the lesson's changes become what is shown and repainted
//   drawing_area_events.cpp  the pointer, the keys and the focus
//   drawing_area_paint.cpp   the layers
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "lesson/lesson.h"
#include "ui/canvas/damage.h"
#include "ui/canvas/raster_view.h"
#include "ui/window/text_label.h"

namespace lesson::ui {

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
  // rectangles, moves the reported overlay objects, and schedules repaints
  // of the places that changed (a moved line's old place too), merged into
  // a handful of rectangles.
  void Show(const Changes& changes);

  // Tells the lesson that something took the pointer or the keyboard away
  // (Lesson::EndGesture), and shows what that ended at once.
  void EndGesture();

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

  // Painting (drawing_area_paint.cpp): one frame's painter and what it paints.
  struct Layer {
    QPainter& p;
    QRegion region;   // the repainted part of the area
    QTransform base;  // the widget's own transform
    bool oneToOne;    // pixel for pixel on the screen (OneToOne)
  };
  void PaintRaster(const Layer& layer);
  void PaintLines(const Layer& layer) const;
  void PaintEraserCircle(const Layer& layer) const;
  void PaintRing(const Layer& layer) const;
  void PaintLetters(const Layer& layer);
  void PaintNameLabel(const Layer& layer);
  static bool OneToOne(QPainter& p);
  QImage* WindowImage(QPainter& p) const;
  void CopyChanged(QPainter& p, QImage& screen, const QRegion& region);
  void DrawRaster(QPainter& p, const QRect& r) const;
  // A label as the canvas paints it, with the box its caption was last
  // measured to and what it shows: a letter that only moved is not
  // converted or measured again.
  struct LabelWidget {
    OverlayLabel* widget = nullptr;
    QSize size;
    std::optional<LabelObject> shown;
    QRect box;  // where it is painted; empty while hidden
    QString text;
    QFont font;
    int leadTrim = 0, topTrim = 0;  // of the face, as measured with the caption
    QColor fore, back;
    CaptionLayout caption;
    QImage image;  // the caption drawn once (CaptionImage); null: drawn each time
  };
  LabelWidget& LabelOf(OverlayId id);
  void ShowLabel(LabelWidget& shown, const LabelObject& l);
  void DrawLabel(const Layer& layer, LabelWidget& l);
  // Puts the labels' widgets where their labels are painted.
  void PlaceLabelWidgets();
  void ShowPicture(QWidget* w, const PictureObject& p);
  template <typename F>
  void ForEachLabel(F f) {
    for (LabelWidget& l : vertexLetters_) f(l);
    for (LabelWidget& l : markLetters_) f(l);
    f(nameLabel_);
  }

  Lesson& lesson_;
  std::function<void(bool move)> afterEvent_;
  RasterView raster_;
  Damage damage_;  // what the frame being made repaints
  // Since the window last painted this area: the pieces that changed, and
  // the merged boxes asked to be repainted.
  std::vector<QRect> changed_;
  QRegion asked_;
  // The window image the area last painted into.
  struct Painted {
    const uchar* bits = nullptr;
    QSize size;
    qsizetype stride = 0;
    bool operator==(const Painted&) const = default;
  };
  Painted paintedInto_;
  // The lines and the eraser cursor as last shown, in painting order: what
  // paintEvent draws, and the old place to repaint when one moves.
  std::vector<LineObject> lines_;
  ShapeObject shape_;
  RingObject ring_;
  std::array<LabelWidget, 6> vertexLetters_{};
  std::array<LabelWidget, 3> markLetters_{};
  LabelWidget nameLabel_;
  // A label moved while the pointer was held on the canvas, and its widget
  // has not followed yet.
  bool labelWidgetsBehind_ = false;
  LetterPicture* pictureL_ = nullptr;
  LetterPicture* pictureM_ = nullptr;
};

}  // namespace lesson::ui
