// heikousen: the lesson window. Start-up runs inside the window's
// constructor, before the window is first shown.
#include <QApplication>

#include "ui/main_window.h"
#include "ui/qt_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("jp.heikousen.heikousen"));
  lesson::ui::QtPlatform platform;
  lesson::ui::MainWindow window(platform);
  platform.SetWindow(&window);
  window.show();
  return app.exec();
}
