// Ctrl+C: the canvas as it is shown (raster, lines, letters, grid, the two
// pictures) goes to the clipboard as an image, for a worksheet.
#pragma once

#include <QImage>

namespace lesson::ui {

class MainWindow;

// The drawing area as it is shown, in the lesson's own pixels (802 x 626)
// whatever the window's scale, so the pasted figure is the same everywhere.
QImage FigureImage(MainWindow& window);

// Installs the shortcut (the platform's Copy key, Ctrl+C) on the window.
void InstallFigureCopy(MainWindow& window);

}  // namespace lesson::ui
