// The shell's conversions from the lesson's plain values to Qt's.
#pragma once

#include <QColor>
#include <QString>
#include <string_view>

#include "raster/palette.h"

namespace lesson::ui {

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// The lesson's texts are UTF-8.
inline QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace lesson::ui
