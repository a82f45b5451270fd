// The overlay's child widgets in the drawing area: the labels' stand-ins
// that take the pointer over them, and the two letter pictures.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QWidget>

#include "ui/window/text_label.h"

namespace lesson::ui {

// A label inside the canvas: it holds the caption and the font (what finds
// and reads it sees the label) and takes press, move and release over it, so
// that nothing reaches the canvas below (a drag that started on the canvas
// keeps the pointer, as Qt's implicit grab gives). The canvas paints it: a
// child widget that moves makes Qt sum the opaque areas of the whole window
// again at the next paint, and each one painted costs a pass of its own.
class OverlayLabel : public TextLabel {
 public:
  explicit OverlayLabel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// One of the two letter pictures, drawn from its vector asset at device resolution.
class LetterPicture : public QWidget {
 public:
  LetterPicture(const QString& resource, QWidget* parent);
  // The picture as it paints itself at 1:1, drawn once for each size.
  const QImage& Image(QImage::Format format);
  // Paints it as it paints itself, with the painter's origin at its corner.
  void Draw(QPainter& p);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QSvgRenderer renderer_;
  QImage image_;
};

}  // namespace lesson::ui
