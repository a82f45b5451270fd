// Ctrl+C: the canvas as it is shown (raster, lines, letters, grid, the two
// pictures) goes to the clipboard as an image, for a worksheet.
#pragma once

#include <QImage>

class QWidget;

namespace lesson::ui {

class DrawingArea;

// The drawing area as it is shown, in the lesson's own pixels (802 x 626)
// whatever the window's scale, so the pasted figure is the same everywhere.
QImage FigureImage(DrawingArea& area);

// Installs the shortcut (the platform's Copy key, Ctrl+C) on the window
// that holds the area.
void InstallFigureCopy(QWidget& window, DrawingArea& area);

}  // namespace lesson::ui
