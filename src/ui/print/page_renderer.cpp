// The printed page; see page_renderer.h.
#include "ui/print/page_renderer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>

namespace lesson::ui {

namespace {

// Device units of the PDF: fine enough that the window's pixel edges fall
// where they should; the page itself is resolution-free.
constexpr int kPdfResolution = 1200;
// A millionth of a pixel across the whole window.
constexpr qreal kImperceptibleTurnDegrees = 1e-7;

}  // namespace

QPageSize PageSizeFromMediaName(const QString& media) {
  // Self-describing names end in _<width>x<height><unit>.
  static const QRegularExpression dims(QStringLiteral("_([0-9]+(?:\\.[0-9]+)?)x([0-9]+(?:\\.[0-9]+)?)(mm|in)$"));
  const QRegularExpressionMatch m = dims.match(media);
  if (!m.hasMatch()) return QPageSize(QPageSize::A4);
  const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
  if (w < 50 && m.captured(3) == QLatin1String("mm")) return QPageSize(QPageSize::A4);
  if (w <= 0 || h <= 0) return QPageSize(QPageSize::A4);
  const QPageSize::Unit unit = m.captured(3) == QLatin1String("in") ? QPageSize::Inch : QPageSize::Millimeter;
  // The matching standard size where there is one, so the job names it as the printer does.
  return QPageSize(QSizeF(std::min(w, h), std::max(w, h)), unit, QString(), QPageSize::FuzzyMatch);
}

void RenderWindowOnPage(QWidget& window, QPainter& painter, const QRect& page) {
  const QSize client = window.size();
  const qreal scale = std::min(page.width() / qreal(client.width()), page.height() / qreal(client.height()));
  painter.save();
  painter.translate(page.x() + (page.width() - client.width() * scale) / 2,
                    page.y() + (page.height() - client.height() * scale) / 2);
  painter.scale(scale, scale);
  // Qt's styles paint button bevels into a cached pixmap whenever the
  // painter only moves and scales, which on paper is a blurred picture of
  // each button. A turn far below any printer's dot keeps every bevel a
  // vector drawing.
  if (painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Pdf)
    painter.rotate(kImperceptibleTurnDegrees);
  window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  painter.restore();
}

QByteArray RenderPagePdf(QWidget& window, const Sheet& sheet, const QString& title) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(title);
    writer.setResolution(kPdfResolution);
    const QMarginsF margins(sheet.marginMm, sheet.marginMm, sheet.marginMm, sheet.marginMm);
    if (!writer.setPageLayout(QPageLayout(sheet.size, QPageLayout::Landscape, margins, QPageLayout::Millimeter)))
      return {};
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The painter's origin is the printable area's corner.
    RenderWindowOnPage(window, painter, QRect(QPoint(), writer.pageLayout().paintRectPixels(kPdfResolution).size()));
    if (!painter.end()) return {};
  }
  buffer.close();
  return pdf;
}

}  // namespace lesson::ui
