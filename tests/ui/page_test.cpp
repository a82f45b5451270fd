// The sheet the page is laid out on, read from the media name the printer
// announces, and the page itself as it leaves the program.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QWidget>
#include <string>

#include "ui/print/page_renderer.h"

namespace lesson::ui {
namespace {

struct MediaCase {
  const char* media;
  QPageSize::PageSizeId expected;
};

TEST(Sheet, TheMediaNameGivesTheSheetAndA4WhenItSaysNothingUsable) {
  const MediaCase cases[] = {
      {"iso_a4_210x297mm", QPageSize::A4},
      {"na_letter_8.5x11in", QPageSize::Letter},
      {"iso_a3_297x420mm", QPageSize::A3},
      {"jis_b5_182x257mm", QPageSize::JisB5},
      {"na_legal_8.5x14in", QPageSize::Legal},
      {"", QPageSize::A4},
      {"A4", QPageSize::A4},
      {"custom_tiny_10x10mm", QPageSize::A4},  // smaller than any sheet worth printing on
      {"custom_zero_0x0in", QPageSize::A4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PageSizeFromMediaName(QString::fromLatin1(c.media)).id(), c.expected) << c.media;
}

// A page of a plain widget: a PDF of one page, with no JPEG in it.
TEST(Page, AWidgetBecomesOnePdfPage) {
  QWidget widget;
  widget.resize(917, 687);
  const QByteArray pdf = RenderPagePdf(widget, Sheet{}, QStringLiteral("平行線と角"));
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
  EXPECT_FALSE(pdf.contains("/DCTDecode")) << "a JPEG on the page";
}

}  // namespace
}  // namespace lesson::ui
