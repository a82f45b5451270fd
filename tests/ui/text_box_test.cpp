// The box of a caption: each font, text and empty width gets its own,
// however often and in whatever order they are asked for.
#include <gtest/gtest.h>

#include <QFont>
#include <QString>

#include "ui/window/fonts.h"

namespace lesson::ui {
namespace {

TEST(TextBox, EachFontTextAndEmptyWidthHasItsOwnBoxAskedInAnyOrder) {
  QFont small = DefaultUiFont();
  small.setPixelSize(12);
  QFont large = small;
  large.setPixelSize(40);
  QFont italic = large;
  italic.setItalic(true);
  const QSize smallBox = TextBoxSize(small, QStringLiteral("123"), 0);
  const QSize largeBox = TextBoxSize(large, QStringLiteral("123"), 0);
  EXPECT_LT(smallBox.width(), largeBox.width());
  EXPECT_LT(smallBox.height(), largeBox.height());
  EXPECT_NE(TextBoxSize(large, QStringLiteral("1234567"), 0), largeBox);
  EXPECT_EQ(TextBoxSize(small, QString(), 5).width(), 5);
  EXPECT_EQ(TextBoxSize(small, QString(), 9).width(), 9);
  // Many other captions in between, then the first ones again.
  for (int i = 0; i < 100; ++i) TextBoxSize(i % 2 ? small : italic, QString::number(i * 37), 0);
  EXPECT_EQ(TextBoxSize(small, QStringLiteral("123"), 0), smallBox);
  EXPECT_EQ(TextBoxSize(large, QStringLiteral("123"), 0), largeBox);
  EXPECT_GE(TextBoxSize(italic, QStringLiteral("123"), 0).width(), largeBox.width());
}

}  // namespace
}  // namespace lesson::ui
