// heikousen: the lesson window. The command line is read before Qt looks
// for a display; start-up runs inside the window's constructor, before the
// window is first shown.
#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ui/app/app_setup.h"
#include "ui/app/command_line.h"
#include "ui/app/display_guard.h"
#include "ui/app/presentation.h"
#include "ui/app/shrunk_view.h"
#include "ui/app/window_scale.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/figure_copy.h"
#include "ui/canvas/frame_trace.h"
#include "ui/print/qt_platform.h"
#include "ui/window/fonts.h"
#include "ui/window/main_window.h"

namespace {

void Print(std::FILE* to, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
  std::fflush(to);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Painting copies bands of the canvas of a few hundred KiB and frees them.
  // With glibc's sliding threshold those copies move into the heap after the
  // first free and leave it fragmented: resident memory then creeps up over a
  // long lesson (about 17 MiB in 100,000 events). A fixed threshold keeps
  // them in mappings of their own, returned at once.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  using lesson::ui::CommandLine;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine command = lesson::ui::ParseCommandLine(arguments);
  switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version: Print(stdout, command.text); return 0;
    case CommandLine::Action::Error: Print(stderr, command.text); return lesson::ui::kExitUsage;
    case CommandLine::Action::Run: break;
  }

  lesson::ui::FontConfigReader fontConfig;
  std::unique_ptr<QApplication> app;
  {
    const lesson::ui::DisplayGuard guard;
    app = std::make_unique<QApplication>(argc, argv);
  }
  QGuiApplication::setDesktopFileName(QStringLiteral("jp.heikousen.heikousen"));
  lesson::ui::LoadQtJapanese(*app);
  fontConfig.Wait();
  if (!lesson::ui::AnyJapaneseFaceInstalled()) Print(stderr, lesson::ui::NoJapaneseFaceWarning() + QLatin1Char('\n'));

  // The factor is chosen from the screen before any window exists. Qt
  // scales by factors that leave at least one device pixel per window
  // pixel; a smaller window is a reduced view of it (shrunk_view.h).
  double reduce = 1.0;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize client(lesson::ui::MainWindow::kClientWidth, lesson::ui::MainWindow::kClientHeight);
    const double factor =
        lesson::ui::ChooseFactor(command.size, client, screen->availableGeometry(), screen->geometry(),
                                 lesson::ui::FrameAllowanceFor(QGuiApplication::platformName()));
    if (factor * screen->devicePixelRatio() >= 1.0) {
      lesson::ui::ApplyFactor(factor);
    } else {
      reduce = factor;
    }
  }

  int status = 0;
  {
    lesson::ui::QtPlatform platform;
    lesson::ui::MainWindow window(platform);
    platform.SetWindow(&window);
    lesson::ui::InstallFigureCopy(window, *window.canvas()->area());
    std::unique_ptr<lesson::ui::PresentationStage> stage;
    std::unique_ptr<lesson::ui::ShrunkView> view;
    if (command.size.mode == lesson::ui::WindowSize::Mode::Fit) {
      // On a screen smaller than the window, the stage shows it reduced, as
      // the window is shown there without the option.
      if (reduce < 1.0) view = std::make_unique<lesson::ui::ShrunkView>(window, reduce);
      stage = std::make_unique<lesson::ui::PresentationStage>(
          window, view ? static_cast<QWidget&>(*view) : static_cast<QWidget&>(window));
      stage->ShowOnScreen();
    } else if (reduce < 1.0) {
      view = std::make_unique<lesson::ui::ShrunkView>(window, reduce);
      view->show();
    } else {
      window.show();
    }
    // Decoding the icon's seven bitmaps would hold up the first frame; a
    // window manager takes the icon whenever it comes.
    lesson::ui::AfterFirstPaint(window, [] { QApplication::setWindowIcon(lesson::ui::LessonIcon()); });
    lesson::ui::FrameTrace::InstallFromEnvironment(window.window());
    status = app->exec();
    // The window outlives the stage or view that holds it.
    if (stage && !view) window.setParent(nullptr);
    view.reset();
  }
  // Qt 6.4's Wayland plugin can hang for good tearing down its connection:
  // its event thread waits in wl_display_read_events for a read the main
  // thread prepared, while the main thread waits for that thread to end.
  // The lesson's own objects are gone by now, so under Wayland the process
  // ends here rather than be left running with no window.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
