// The canvas `gamen`: a sunken 2-pixel frame around the 802 x 626 drawing
// area. The area paints the model's raster, then its overlay lines and the
// eraser circle; letters, the name label and the two pictures are child
// widgets above it that swallow pointer input, as the lesson wants. Pointer
// events on the area go to Form1 in drawing-area pixels.
#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSvgRenderer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "ui/text_label.h"

namespace lesson::ui {

// Whole pixels from the model's real coordinates, halves rounded up; every
// overlay object is placed through this one rule.
int Px(double v);

// A label or picture inside the canvas: it takes press, move and release over
// it and lets nothing reach the canvas below (a drag that started on the
// canvas keeps the pointer, as Qt's implicit grab gives).
class OverlayLabel : public TextLabel {
 public:
  explicit OverlayLabel(QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// One of the two letter pictures, drawn from its vector asset at device resolution.
class LetterPicture : public QWidget {
 public:
  LetterPicture(const QString& resource, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QSvgRenderer renderer_;
};

class DrawingArea : public QWidget {
 public:
  DrawingArea(Form1& form, std::function<void()> afterEvent, QWidget* parent);

  // Brings the raster copy and the overlay objects up to date with the form
  // and schedules repaints of what changed only.
  void Sync();
  // What is on screen of the raster (RGB), for the shell's own checks.
  const QImage& RasterImage() const { return rgb_; }

  // Ends a drag, stroke or rubber band that is under way as if every button
  // held on the canvas were released where the pointer last was; the real
  // releases that may still come are then ignored. Called when something
  // takes the pointer or the keyboard away in the middle of a gesture.
  void EndGesture();

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  struct LineLook {
    double x1, y1, x2, y2;
    Rgb color;
    int width;
    bool visible;
    friend bool operator==(const LineLook&, const LineLook&) = default;
  };
  struct ShapeLook {
    double left, top, width, height;
    bool visible;
    friend bool operator==(const ShapeLook&, const ShapeLook&) = default;
  };

  std::vector<const LineObject*> LinesInOrder() const;
  static QRect Bounds(const LineLook& l);
  static QRegion Band(const LineLook& before, const LineLook& after);
  static QRect Bounds(const ShapeLook& s);
  void CopyRaster(const QRect& r);
  void DrawRaster(QPainter& p, const QRect& r) const;
  // What a label shows, so an unchanged caption (a name of thousands of
  // characters, say) is not converted and measured again at every event.
  struct LabelShown {
    OverlayLabel* widget = nullptr;
    std::optional<LabelObject> last;  // what the widget shows; none before the first Sync
    QSize size;
  };
  void SyncLabel(LabelShown& shown, const LabelObject& l);
  void SyncPicture(QWidget* w, const PictureObject& p);

  Form1& form_;
  std::function<void()> afterEvent_;
  // The buttons pressed on the canvas whose release the lesson has not had
  // yet, and where the pointer last was.
  Qt::MouseButtons held_;
  QPointF lastPointer_;
  QImage rgb_;
  std::vector<std::uint8_t> shownIndex_;  // the palette index of every pixel of rgb_
  std::array<QRgb, 256> palette_{};
  std::vector<LineLook> lines_;
  ShapeLook shape_{};
  std::array<LabelShown, 6> label2_{};
  std::array<LabelShown, 3> label8_{};
  LabelShown label7_;
  LetterPicture* picture1_ = nullptr;
  LetterPicture* picture2_ = nullptr;
};

class CanvasWidget : public QFrame {
 public:
  static constexpr int kFrame = 2;
  CanvasWidget(Form1& form, std::function<void()> afterEvent, QWidget* parent);
  DrawingArea* area() const { return area_; }
  void Sync() { area_->Sync(); }

 private:
  DrawingArea* area_;
};

}  // namespace lesson::ui
