// heikousen: the lesson window. Start-up runs inside the window's
// constructor, before the window is first shown.
#include <QApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ui/frame_trace.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Painting copies bands of the canvas of a few hundred KiB and frees them.
  // With glibc's sliding threshold those copies move into the heap after the
  // first free and leave it fragmented: resident memory then creeps up over a
  // long lesson (about 17 MiB in 100,000 events). A fixed threshold keeps
  // them in mappings of their own, returned at once.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("jp.heikousen.heikousen"));
  lesson::ui::QtPlatform platform;
  lesson::ui::MainWindow window(platform);
  platform.SetWindow(&window);
  window.show();
  lesson::ui::FrameTrace::InstallFromEnvironment(&window);
  return app.exec();
}
