// The printed page: the window drawn as vectors into a PDF, in memory.
// Controls, letters, lines and text go through the widgets' own painting
// onto the PDF device (text as embedded fonts); the canvas's raster is one
// lossless image enlarged without smoothing. Nothing touches the disk.
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QString>

class QPainter;
class QRect;
class QWidget;

namespace lesson::ui {

// The sheet the printer takes, and its unprintable edges.
struct Sheet {
  QPageSize size = QPageSize(QPageSize::A4);
  double marginMm = 6.35;  // the widest edge the printer cannot print on
};

// The sheet a PWG media name describes ("iso_a4_210x297mm",
// "na_letter_8.5x11in"); A4 when the name says nothing usable.
QPageSize PageSizeFromMediaName(const QString& media);

// Draws the whole of `window` into `page` (device pixels of the painter):
// its aspect kept, as large as fits, centred.
void RenderWindowOnPage(QWidget& window, QPainter& painter, const QRect& page);

// One landscape page with the whole of `window`, its aspect kept, as large
// as the sheet's printable area allows and centred in it. Empty when the
// PDF could not be made.
QByteArray RenderPagePdf(QWidget& window, const Sheet& sheet, const QString& title);

}  // namespace lesson::ui
