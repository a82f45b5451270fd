// The window on a screen smaller than it: the whole window drawn reduced in
// a view of the reduced size. Qt's own high-DPI scaling (window_scale.h)
// cannot go below one device pixel per window pixel (its painter refuses
// device pixel ratios under 1), so here the window is embedded in a
// graphics view whose transform reduces it: text and lines are still drawn
// at the reduced size, not shrunk from a bitmap; the raster is reduced
// pixel by pixel; the pointer comes in window pixels as exact fractions
// (Qt rounds them for the widgets; the canvas takes the exact ones); and Qt keeps its child picking, pointer grab and
// keyboard focus inside the view.
#pragma once

#include <QGraphicsView>

class QGraphicsProxyWidget;

namespace lesson::ui {

class MainWindow;

class ShrunkView : public QGraphicsView {
 public:
  // Embeds the window; factor < 1.
  ShrunkView(MainWindow& window, double factor);
  // Hands the window back (it belongs to whoever made it).
  ~ShrunkView() override;

 private:
  QGraphicsProxyWidget* proxy_ = nullptr;
};

}  // namespace lesson::ui
