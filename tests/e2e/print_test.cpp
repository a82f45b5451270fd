// Printing for real: the program under Xvfb prints through a private CUPS
// scheduler whose raw queue captures the job as the program sent it (PDF);
// the page is checked with pdfinfo and on its rendering by pdftoppm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness/cups.h"
#include "harness/lesson.h"

namespace e2e {
namespace {

constexpr QPoint kPrint{840 + 32, 584 + 16};  // "印刷"
constexpr QPoint kGrid{840 + 32, 64 + 16};    // "方眼"

// The canvas's name label: left 8, top 8 in the canvas, 16 px high.
const QRect kNameLabel = CanvasBox(8, 8, 150, 16);

// Points whose colour the page must repeat: inside the three marks, on ℓ
// and m, and the white canvas (canvas coordinates).
// The page's white may come back a shade off from rendering the PDF.
bool IsNearWhite(QRgb c) { return Is(c, 255, 255, 255, 6); }

struct Probe {
  const char* what;
  QPoint at;
  bool (*colour)(QRgb);
};
const Probe kProbes[] = {
    {"mark of a", {581, 156}, IsBlue}, {"mark of b", {481, 494}, IsBlue}, {"mark of c", {314, 352}, IsRed},
    {"line l", {100, 150}, IsDark},    {"line m", {100, 500}, IsDark},    {"canvas", {150, 300}, IsNearWhite},
};

struct PdfInfo {
  int pages = 0;
  double width = 0, height = 0;  // points
};

PdfInfo ReadPdfInfo(const std::string& path) {
  PdfInfo info;
  const auto r = Run({"pdfinfo", path});
  std::smatch m;
  if (std::regex_search(r.output, m, std::regex(R"(Pages:\s+(\d+))"))) info.pages = std::stoi(m[1]);
  if (std::regex_search(r.output, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) {
    info.width = std::stod(m[1]);
    info.height = std::stod(m[2]);
  }
  return info;
}

// The first page as an image at 100 dpi.
QImage RenderPage(const std::string& pdf, const std::string& dir) {
  const std::string stem = dir + "/page";
  const auto r = Run({"pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, stem});
  if (r.exit_code != 0) return {};
  return QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
}

// Where the window's client area lies on the page: the bounding box of its
// light-green background.
QRectF FindWindowOnPage(const QImage& page) {
  int left = page.width(), top = page.height(), right = -1, bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (Is(page.pixel(x, y), 192, 255, 192, 10)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return QRectF(left, top, right - left + 1, bottom - top + 1);
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the private print server runs its capture backend as root";
    dir_ = std::make_unique<TempDir>("lesson-e2e-print");
    cups_ = std::make_unique<CupsServer>(dir_->path());
  }
  void TearDown() override {
    if (HasFailure() && app_ != nullptr) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      SaveArtefact(app_->Shot(), std::string(info->test_suite_name()) + "." + info->name() + "-end");
    }
    app_.reset();
    x_.reset();
    cups_.reset();
    dir_.reset();
  }
  void StartProgram(const std::string& cups_server) {
    x_ = std::make_unique<XServer>(dir_->path());
    app_ = std::make_unique<Lesson>(*x_, dir_->path(), cups_server);
  }

  // Clicks "印刷", waits for the name dialog, types name and confirms.
  // Returns the dialog's window.
  TopWindow AnswerPrintDialog(const std::string& name) {
    app_->ClickClient(kPrint.x(), kPrint.y());
    app_->MoveClient(819, 400);  // away from the controls: no hover highlight afterwards
    auto dialog = app_->WaitForOtherWindow();
    if (dialog == nullptr) {
      ADD_FAILURE() << "no dialog after 印刷";
      return {};
    }
    EXPECT_EQ(dialog->title, "印刷");
    x_->Focus(dialog->id);
    x_->TypeUtf8(name);
    x_->Key("Return");
    return *dialog;
  }

  // Waits until a window other than the main window and the given one is mapped.
  std::unique_ptr<TopWindow> WaitForWindowOtherThan(unsigned long id) {
    std::unique_ptr<TopWindow> found;
    WaitUntil([&] {
      for (const auto& w : app_->OtherWindows())
        if (w.id != id) found = std::make_unique<TopWindow>(w);
      return found != nullptr;
    });
    return found;
  }

  bool NoOtherWindows(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return WaitUntil([&] { return app_->OtherWindows().empty(); }, timeout);
  }

  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<CupsServer> cups_;
  std::unique_ptr<XServer> x_;
  std::unique_ptr<Lesson> app_;
};

TEST_F(PrintTest, PrintsOneLandscapePageShowingTheWindowAndTheName) {
  cups_->AddCaptureQueue("testq");
  StartProgram(cups_->socket());
  const QImage screen = app_->Shot();

  AnswerPrintDialog("Taro Yamada");
  ASSERT_TRUE(cups_->WaitForJobs(1)) << "no job reached the queue; scheduler log:\n" << cups_->ErrorLog();
  const std::string job = cups_->CapturedJobs().front();
  std::filesystem::copy_file(job, ArtefactDir() + "/printed-page.pdf",
                             std::filesystem::copy_options::overwrite_existing);

  // The window: the name label now shows dark text on white at the canvas's corner.
  QImage after;
  EXPECT_TRUE(app_->WaitFor([](const QImage& s) { return CountIn(s, kNameLabel, IsDark) > 30; }, &after, "name-label"))
      << "the name label shows no text";
  EXPECT_TRUE(NoOtherWindows()) << "a window is still open after a successful print";
  // The server's list of jobs, as the cancel cases read it, holds this one.
  EXPECT_NE(cups_->Client({"lpstat", "-W", "all", "-o"}).output.find("testq-"), std::string::npos);

  const PdfInfo info = ReadPdfInfo(job);
  EXPECT_EQ(info.pages, 1);
  EXPECT_GT(info.width, info.height) << "the page is not landscape: " << info.width << " x " << info.height;

  const QImage page = RenderPage(job, dir_->path());
  ASSERT_FALSE(page.isNull()) << "pdftoppm could not render the job";
  SaveArtefact(page, "printed-page");
  const QRectF win = FindWindowOnPage(page);
  ASSERT_FALSE(win.isEmpty()) << "the window's background is not on the page";
  // The whole client area, undistorted, and as large as the page allows.
  EXPECT_NEAR(win.height() / win.width(), 687.0 / 917.0, 0.01);
  EXPECT_GT(std::max(win.width() / page.width(), win.height() / page.height()), 0.8) << "the window is printed small";

  const double scale = win.width() / 917.0;
  auto on_page = [&](QPoint client) {
    return page.pixel(static_cast<int>(std::lround(win.left() + (client.x() + 0.5) * scale - 0.5)),
                      static_cast<int>(std::lround(win.top() + (client.y() + 0.5) * scale - 0.5)));
  };
  for (const auto& p : kProbes) {
    const QPoint client = p.at + Lesson::kCanvasOrigin;
    EXPECT_TRUE(p.colour(screen.pixel(client))) << p.what << " on the screen: " << Describe(screen.pixel(client));
    EXPECT_TRUE(p.colour(on_page(client))) << p.what << " on the page: " << Describe(on_page(client));
  }
  // The name: dark ink in the label's box on the page, and its white ground.
  int ink = 0, white = 0;
  for (int y = kNameLabel.top(); y <= kNameLabel.bottom(); ++y)
    for (int x = kNameLabel.left(); x <= kNameLabel.left() + 60; ++x) {
      ink += IsDark(on_page({x, y})) ? 1 : 0;
      white += IsNearWhite(on_page({x, y})) ? 1 : 0;
    }
  EXPECT_GT(ink, 30) << "no name on the page";
  EXPECT_GT(white, 100) << "no white ground under the name on the page";
}

// The page is exact at any printer resolution: the controls, letters, lines
// and text are drawings with their fonts embedded, and the canvas's raster is
// one lossless image, enlarged without smoothing. Nothing on it is a JPEG.
TEST_F(PrintTest, ThePageIsDrawnWithEmbeddedFontsAndOneLosslessImage) {
  cups_->AddCaptureQueue("testq");
  StartProgram(cups_->socket());
  AnswerPrintDialog("Crisp");
  ASSERT_TRUE(cups_->WaitForJobs(1)) << cups_->ErrorLog();
  const std::string job = cups_->CapturedJobs().front();

  // pdfimages -list: a header of two lines, then one line per image.
  const RunResult images = e2e::Run({"pdfimages", "-list", job});
  ASSERT_EQ(images.exit_code, 0) << images.output;
  std::vector<std::string> rows;
  {
    std::istringstream in(images.output);
    std::string line;
    for (int n = 0; std::getline(in, line); ++n)
      if (n >= 2 && !line.empty()) rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 1u) << "the page should hold the canvas as its only image:\n" << images.output;
  std::istringstream row(rows[0]);
  std::string page_no, num, type, width, height, color, comp, bpc, enc, interp;
  row >> page_no >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp;
  EXPECT_EQ(width + "x" + height, "802x626") << "the image is not the canvas's raster pixel for pixel";
  EXPECT_EQ(enc, "image") << "the raster is not stored losslessly (" << enc << ")";
  for (const char* lossy : {"jpeg", "jpx", "jbig2", "ccitt"})
    EXPECT_EQ(images.output.find(lossy), std::string::npos) << lossy << " on the page:\n" << images.output;
  EXPECT_EQ(interp, "no") << "the raster asks to be smoothed when enlarged";

  // pdffonts: every font the page uses is embedded (column "emb").
  const RunResult fonts = e2e::Run({"pdffonts", job});
  ASSERT_EQ(fonts.exit_code, 0) << fonts.output;
  std::istringstream font_lines(fonts.output);
  std::string line;
  int listed = 0;
  for (int n = 0; std::getline(font_lines, line); ++n) {
    if (n < 2 || line.empty()) continue;
    ++listed;
    // name, type (one or two words), encoding, then emb sub uni.
    EXPECT_NE(line.find(" yes "), std::string::npos) << "a font is not embedded: " << line;
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(\s(yes)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)")))
        << "a font is not embedded: " << line;
  }
  EXPECT_GE(listed, 1) << "no text drawn as text:\n" << fonts.output;

  // At a printer's resolution a fill of the raster keeps its exact colour and
  // a line its width: no smoothing, no compression noise.
  const std::string stem = dir_->path() + "/page300";
  ASSERT_EQ(e2e::Run({"pdftoppm", "-r", "300", "-png", "-singlefile", job, stem}).exit_code, 0);
  const QImage page = QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(page.isNull());
  const QRectF win = FindWindowOnPage(page);
  ASSERT_FALSE(win.isEmpty());
  const double scale = win.width() / 917.0;
  ASSERT_GT(scale, 3.0) << "the window is printed small";
  auto at = [&](double canvas_x, double canvas_y) {
    return page.pixel(static_cast<int>(win.left() + (canvas_x + Lesson::kCanvasOrigin.x()) * scale),
                      static_cast<int>(win.top() + (canvas_y + Lesson::kCanvasOrigin.y()) * scale));
  };
  int off = 0;
  // Inside the mark of c, clear of the sides CA and CB.
  for (double y = 348; y < 355; y += 0.25)
    for (double x = 312; x < 319; x += 0.25) off += at(x, y) == qRgb(255, 0, 0) ? 0 : 1;
  EXPECT_EQ(off, 0) << "the mark of c is not pure red on the page";
  if (off != 0) SaveArtefact(page, "page-300dpi");
  // Down a column through ℓ (rows 148 to 151 of the canvas): dark for four
  // canvas pixels, white around, and at most an edge dot of each side between.
  int dark = 0, between = 0;
  const int column = static_cast<int>(win.left() + (100 + Lesson::kCanvasOrigin.x()) * scale);
  for (int y = static_cast<int>(win.top() + (140 + Lesson::kCanvasOrigin.y()) * scale);
       y < static_cast<int>(win.top() + (160 + Lesson::kCanvasOrigin.y()) * scale); ++y) {
    const QRgb c = page.pixel(column, y);
    if (IsDark(c))
      ++dark;
    else if (!IsNearWhite(c))
      ++between;
  }
  EXPECT_NEAR(dark, 4 * scale, 2.0) << "ℓ is not four canvas pixels thick on the page";
  EXPECT_LE(between, 2) << "ℓ's edges are blurred on the page";
}

// The screen repaints only what changed; the printed page is painted whole.
// After a long drag both must show the same marks: a region the screen
// failed to repaint would keep a stale mark that the page does not have.
TEST_F(PrintTest, AfterALongDragTheScreenShowsWhatAFreshPaintShows) {
  cups_->AddCaptureQueue("testq");
  StartProgram(cups_->socket());
  app_->PressCanvas(300, 350);
  for (QPoint p : {QPoint(700, 350), QPoint(650, 200), QPoint(150, 460), QPoint(420, 330), QPoint(560, 250)})
    app_->GlideCanvas(p.x(), p.y(), 3);
  app_->ReleaseCanvas();
  ASSERT_TRUE(app_->Settle());
  AnswerPrintDialog("Fresh");
  ASSERT_TRUE(cups_->WaitForJobs(1)) << cups_->ErrorLog();
  ASSERT_TRUE(NoOtherWindows());
  const QImage screen = app_->WaitStable();
  const QImage page = RenderPage(cups_->CapturedJobs().front(), dir_->path());
  ASSERT_FALSE(page.isNull());
  const QRectF win = FindWindowOnPage(page);
  ASSERT_FALSE(win.isEmpty());
  const double scale = win.width() / 917.0;

  // Judge only points whose whole neighbourhood on the screen is one flat
  // colour, so that smoothing and scaling on the page do not matter.
  enum Kind { kOther, kRed, kBlue, kWhite };
  auto kind_of = [](QRgb c) { return IsRed(c) ? kRed : IsBlue(c) ? kBlue : Is(c, 255, 255, 255, 8) ? kWhite : kOther; };
  int judged = 0, coloured = 0, differ = 0;
  std::string first;
  for (int y = 30; y < 620; y += 2)
    for (int x = 5; x < 797; x += 2) {
      const Kind k = kind_of(CanvasPixel(screen, x, y));
      if (k == kOther) continue;
      bool flat = true;
      for (int dy = -4; dy <= 4 && flat; ++dy)
        for (int dx = -4; dx <= 4 && flat; ++dx)
          flat = kind_of(CanvasPixel(screen, std::clamp(x + dx, 0, 801), std::clamp(y + dy, 0, 625))) == k;
      if (!flat) continue;
      ++judged;
      coloured += k != kWhite ? 1 : 0;
      const QPoint c = QPoint(x, y) + Lesson::kCanvasOrigin;
      const QRgb on_page = page.pixel(static_cast<int>(std::lround(win.left() + (c.x() + 0.5) * scale - 0.5)),
                                      static_cast<int>(std::lround(win.top() + (c.y() + 0.5) * scale - 0.5)));
      if (kind_of(on_page) != k) {
        if (++differ == 1)
          first = std::to_string(x) + "," + std::to_string(y) + " screen " + Describe(CanvasPixel(screen, x, y)) +
                  " page " + Describe(on_page);
      }
    }
  EXPECT_GT(coloured, 200) << "too few marks to compare";
  EXPECT_GT(judged, 50000);
  EXPECT_EQ(differ, 0) << "the screen and a fresh paint differ, first at " << first;
}

// Lines that run past the drawing area stop at its edge on the page as on
// the screen: the constructions through C near the left edge, a straight
// line dragged off the window's bottom right and a memo stroke to the
// area's right edge. The page, rendered at the screen's resolution, shows
// every flat patch of the screenshot in its colour, the frame and the
// window's green around the area included.
TEST_F(PrintTest, ThePageClipsTheDrawingAreaAsTheScreenDoes) {
  cups_->AddCaptureQueue("testq");
  StartProgram(cups_->socket());
  app_->DragCanvas({300, 350}, {190, 230});
  app_->ClickClient(840 + 12, 424 + 12);  // "Ｙ"
  app_->ClickClient(840 + 12, 456 + 12);  // "Ｋ"
  app_->ClickClient(232 + 28, 8 + 16);    // "直線"
  app_->DragCanvas({600, 540}, {960, 700});
  app_->ClickClient(464 + 28, 8 + 16);  // "メモ"
  app_->DragCanvas({560, 590}, {830, 590});
  app_->ClickClient(464 + 28, 8 + 16);
  ASSERT_TRUE(app_->Settle());
  AnswerPrintDialog("Edge");
  ASSERT_TRUE(cups_->WaitForJobs(1)) << cups_->ErrorLog();
  ASSERT_TRUE(NoOtherWindows());
  const QImage screen = app_->WaitStable();
  const std::string job = cups_->CapturedJobs().front();
  // At the screen's resolution: as many dots across the window as it has pixels.
  const QImage first = RenderPage(job, dir_->path());
  const QRectF first_win = FindWindowOnPage(first);
  ASSERT_FALSE(first_win.isEmpty());
  const std::string stem = dir_->path() + "/screen-page";
  const double dpi = 100.0 * Lesson::kClientWidth / first_win.width();
  ASSERT_EQ(e2e::Run({"pdftoppm", "-r", std::to_string(dpi), "-png", "-singlefile", job, stem}).exit_code, 0);
  const QImage page = QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
  const QRectF win = FindWindowOnPage(page);
  ASSERT_FALSE(win.isEmpty());
  const double scale = win.width() / Lesson::kClientWidth;

  enum Kind { kOther, kGround, kWhite, kBlack, kRed, kBlue, kGreen };
  // On the page the edges of the controls' grounds may show as faint seams
  // where the PDF's filled boxes meet: the page's colours get a wider margin.
  auto kind_of = [](QRgb c, int margin = 12) {
    return Is(c, 192, 255, 192, margin)   ? kGround
           : Is(c, 255, 255, 255, margin) ? kWhite
           : Is(c, 0, 0, 0, 60)           ? kBlack
           : IsRed(c)                     ? kRed
           : IsBlue(c)                    ? kBlue
           : Is(c, 0, 255, 0, 60)         ? kGreen
                                          : kOther;
  };
  int judged = 0, outside = 0, differ = 0;
  std::string first_diff;
  for (int y = 3; y < Lesson::kClientHeight - 3; ++y)
    for (int x = 3; x < Lesson::kClientWidth - 3; ++x) {
      const Kind k = kind_of(screen.pixel(x, y));
      if (k == kOther) continue;
      bool flat = true;
      for (int dy = -3; dy <= 3 && flat; ++dy)
        for (int dx = -3; dx <= 3 && flat; ++dx) flat = kind_of(screen.pixel(x + dx, y + dy)) == k;
      if (!flat) continue;
      ++judged;
      const bool beside_area = x < 10 || x >= 10 + 802 || y < 50 || y >= 50 + 626;
      outside += beside_area ? 1 : 0;
      const QRgb on_page = page.pixel(static_cast<int>(std::lround(win.left() + (x + 0.5) * scale - 0.5)),
                                      static_cast<int>(std::lround(win.top() + (y + 0.5) * scale - 0.5)));
      if (kind_of(on_page, 32) != k && ++differ == 1)
        first_diff = std::to_string(x) + "," + std::to_string(y) + " screen " + Describe(screen.pixel(x, y)) +
                     " page " + Describe(on_page);
    }
  EXPECT_GT(outside, 20000) << "too little of the window around the drawing area to compare";
  EXPECT_GT(judged, 300000);
  EXPECT_EQ(differ, 0) << "the page differs from the screen, first at client " << first_diff;
  if (differ != 0) {
    SaveArtefact(page, "PrintTest.ThePageClipsTheDrawingAreaAsTheScreenDoes-page");
    SaveArtefact(screen, "PrintTest.ThePageClipsTheDrawingAreaAsTheScreenDoes-screen");
  }
}

// The page shows the window as it is at the moment of printing: memo
// strokes, straight lines, the grid and the measures too.
TEST_F(PrintTest, ThePageShowsTheToolsAndTheMeasures) {
  cups_->AddCaptureQueue("testq");
  StartProgram(cups_->socket());
  app_->ClickClient(464 + 28, 8 + 16);       // "メモ": thin red pen
  app_->DragCanvas({100, 262}, {300, 262});  // between grid rows
  app_->ClickClient(232 + 28, 8 + 16);       // "直線": black
  app_->DragCanvas({100, 587}, {400, 587});
  app_->ClickClient(kGrid.x(), kGrid.y());
  app_->ClickClient(832 + 8, 368 + 12);  // "angle"
  ASSERT_TRUE(app_->Settle());
  const QRect value_a(846, 144, 48, 48);
  QImage screen;
  ASSERT_TRUE(app_->WaitFor(
      [&](const QImage& s) {
        return IsRed(CanvasPixel(s, 201, 262)) && IsDark(CanvasPixel(s, 310, 587)) &&
               Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8) && CountIn(s, value_a, IsDark) > 20;
      },
      &screen, "tools-drawn"))
      << "the tools did not draw what the page is checked for";

  AnswerPrintDialog("Tools");
  ASSERT_TRUE(cups_->WaitForJobs(1)) << cups_->ErrorLog();
  const QImage page = RenderPage(cups_->CapturedJobs().front(), dir_->path());
  ASSERT_FALSE(page.isNull());
  const QRectF win = FindWindowOnPage(page);
  ASSERT_FALSE(win.isEmpty());
  const double scale = win.width() / 917.0;
  auto page_x = [&](double client_x) {
    return static_cast<int>(std::lround(win.left() + (client_x + 0.5) * scale - 0.5));
  };
  auto page_y = [&](double client_y) {
    return static_cast<int>(std::lround(win.top() + (client_y + 0.5) * scale - 0.5));
  };
  auto at = [&](QPoint canvas) {
    const QPoint c = canvas + Lesson::kCanvasOrigin;
    return page.pixel(page_x(c.x()), page_y(c.y()));
  };
  for (int x : {120, 201, 290})
    EXPECT_TRUE(IsRed(at({x, 262}))) << "memo stroke at " << x << ": " << Describe(at({x, 262}));
  for (int x : {120, 310, 390})
    EXPECT_TRUE(IsDark(at({x, 587}))) << "straight line at " << x << ": " << Describe(at({x, 587}));
  // The grid's 1-pixel lines come out as a light grey column on the page.
  int grey_rows = 0, rows = 0;
  for (int y = 30; y < 120; y += 3) {
    if (y % 25 == 0) continue;  // where a horizontal grid line crosses
    ++rows;
    const QPoint c = QPoint(125, y) + Lesson::kCanvasOrigin;
    int lightest_sum = 3 * 255;
    for (int dx = -1; dx <= 1; ++dx) {
      const QRgb p = page.pixel(page_x(c.x()) + dx, page_y(c.y()));
      lightest_sum = std::min(lightest_sum, qRed(p) + qGreen(p) + qBlue(p));
    }
    grey_rows += lightest_sum < 3 * 235 ? 1 : 0;
  }
  EXPECT_GT(grey_rows, rows * 3 / 4) << "no grid line at x = 125 on the page";
  int ink = 0;
  for (int y = value_a.top(); y <= value_a.bottom(); ++y)
    for (int x = value_a.left(); x <= value_a.right(); ++x) {
      const QRgb p = page.pixel(page_x(x), page_y(y));
      ink += IsDark(p) ? 1 : 0;
    }
  EXPECT_GT(ink, 20) << "no measure of a on the page";
}

// The horizontal extent of the dark ink in the name label's row on a
// screenshot: how long the shown text is.
int InkWidth(const QImage& s) {
  int left = -1, right = -1;
  const QRect row = CanvasBox(2, 8, 795, 16);
  for (int x = row.left(); x <= row.right(); ++x)
    for (int y = row.top(); y <= row.bottom(); ++y)
      if (IsDark(s.pixel(x, y))) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return left < 0 ? 0 : right - left + 1;
}

// Everything of the window outside the canvas: where the controls lie.
bool SameOutsideCanvas(const QImage& a, const QImage& b, std::string* where) {
  const QRect canvas(8, 48, 806, 630);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!canvas.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) {
        *where = std::to_string(x) + "," + std::to_string(y);
        return false;
      }
  return true;
}

// Names a pupil might type, through the real dialog: each is printed, and
// the label shows it as text, never as markup; no name moves a control.
TEST_F(PrintTest, HostileNamesArePrintedAsPlainTextAndMoveNoControl) {
  cups_->AddCaptureQueue("testq");
  StartProgram(cups_->socket());
  QImage reference;  // the window after the first print, pointer away

  struct Case {
    const char* what;
    std::string name;
  };
  const Case cases[] = {
      {"plain", "x"},
      {"markup", "<b>x</b>"},
      {"right-to-left", "שלום עולם"},
      {"emoji and accents", "Zoë 😀 ☃"},
      {"blanks only", "   "},
      {"ten thousand characters", std::string(10000, 'W')},
  };
  size_t jobs = 0;
  int plain_width = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage before = app_->Shot();
    AnswerPrintDialog(c.name);
    // The line edit takes a while over ten thousand key strokes; the dialog
    // closes with the last one.
    ASSERT_TRUE(NoOtherWindows(std::chrono::seconds(120))) << "a dialog or message is still open";
    ASSERT_TRUE(cups_->WaitForJobs(++jobs)) << "not printed; scheduler log:\n" << cups_->ErrorLog();
    QImage after;
    // The label shows the new name: each name's text is of another length
    // than the one before.
    const int before_width = InkWidth(before);
    ASSERT_TRUE(app_->WaitFor([&](const QImage& s) { return InkWidth(s) > 0 && InkWidth(s) != before_width; }, &after,
                              "name-shown"))
        << "the name label did not change";
    after = app_->WaitStable();
    if (reference.isNull()) {
      reference = after;
    } else {
      std::string where;
      EXPECT_TRUE(SameOutsideCanvas(reference, after, &where)) << "the window changed outside the canvas at " << where;
    }
    EXPECT_EQ(app_->client().size(), QSize(917, 687));
    const int width = InkWidth(after);
    if (c.name == "x") plain_width = width;
    if (c.name == "<b>x</b>") {
      // Seven more characters of text, not a bold x.
      EXPECT_GT(width, plain_width + 25) << "the markup was interpreted (" << width << " vs " << plain_width << ")";
    }
    if (c.name.size() == 10000) {
      EXPECT_GE(width, 780) << "the long name does not run to the canvas's right edge";
    }
  }
  EXPECT_EQ(ReadPdfInfo(cups_->CapturedJobs().back()).pages, 1) << "the long name spilled onto more pages";
}

// Cancelling the dialog, or confirming it empty, prints nothing and changes
// nothing: no job at the server, no message, the name label stays empty.
struct CancelCase {
  const char* what;
  const char* key;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.what; }

class CancelTest : public PrintTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, NothingIsPrinted) {
  cups_->AddCaptureQueue("testq");
  StartProgram(cups_->socket());
  const QImage before = app_->WaitStable();
  app_->ClickClient(kPrint.x(), kPrint.y());
  app_->MoveClient(819, 400);
  auto dialog = app_->WaitForOtherWindow();
  ASSERT_NE(dialog, nullptr) << "no dialog after 印刷";
  x_->Focus(dialog->id);
  x_->Key(GetParam().key);
  ASSERT_TRUE(NoOtherWindows()) << "the dialog did not close, or a message came";
  // The click queues behind the print handler: once the grid shows, it has ended.
  app_->ClickClient(kGrid.x(), kGrid.y());
  QImage after;
  ASSERT_TRUE(app_->WaitFor([](const QImage& s) { return Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8); }, &after,
                            "grid-after-cancel"));
  EXPECT_TRUE(app_->OtherWindows().empty()) << "a message came";
  EXPECT_EQ(CountIn(after, kNameLabel, IsDark), 0) << "the name label shows text";
  const auto jobs = cups_->Client({"lpstat", "-W", "all", "-o"});
  EXPECT_EQ(jobs.exit_code, 0);
  EXPECT_EQ(jobs.output, "") << "a job reached the print server";
  EXPECT_TRUE(cups_->CapturedJobs().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelTest,
                         ::testing::Values(CancelCase{"Cancelled", "Escape"}, CancelCase{"EmptyName", "Return"}),
                         [](const auto& info) { return std::string(info.param.what); });

// A print server without any queue, or no print server at all: one message
// box, nothing printed, the name label stays empty and the window goes on.
struct NoPrinterCase {
  const char* what;
  bool server;
};

void PrintTo(const NoPrinterCase& c, std::ostream* os) { *os << c.what; }

class NoPrinterTest : public PrintTest, public ::testing::WithParamInterface<NoPrinterCase> {};

TEST_P(NoPrinterTest, AMessageAppearsOnceAndNothingChanges) {
  StartProgram(GetParam().server ? cups_->socket() : dir_->path() + "/nobody-listens.sock");
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const TopWindow dialog = AnswerPrintDialog("Hanako");
    auto message = WaitForWindowOtherThan(dialog.id);
    ASSERT_NE(message, nullptr) << "no message box";
    const QImage s = app_->Shot();
    EXPECT_EQ(CountIn(s, kNameLabel, IsDark), 0) << "the name label shows text although nothing was printed";
    EXPECT_EQ(app_->OtherWindows().size(), 1u) << "more than the one message box is open";
    EXPECT_TRUE(cups_->CapturedJobs().empty());

    x_->Focus(message->id);
    x_->Key("Return");
    ASSERT_TRUE(NoOtherWindows()) << "the message box did not close";
  }
  app_->ClickClient(kGrid.x(), kGrid.y());
  EXPECT_TRUE(app_->WaitFor([](const QImage& s) { return Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8); }, nullptr,
                            "grid-after-message"))
      << "the window does not take clicks after the message";
}

INSTANTIATE_TEST_SUITE_P(Setups, NoPrinterTest,
                         ::testing::Values(NoPrinterCase{"NoQueue", true}, NoPrinterCase{"NoServer", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The print system's faults are in print_faults_test.cpp.

}  // namespace
}  // namespace e2e
