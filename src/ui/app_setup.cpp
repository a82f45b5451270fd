// Application set-up; see app_setup.h.
#include "ui/app_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lesson::ui {

// Gives Qt's own texts in Japanese from its qtbase catalogue; when that cannot be loaded, nothing
// is installed and false comes back.
bool LoadQtJapanese(QApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        dir)) {
    // Its parent, the application, would otherwise keep the unused translator until exit.
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

QIcon LessonIcon() {
  QIcon icon;
  // Size 16, for example, registers :/icons/heikousen-16.png as the 16 x 16 picture.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/heikousen-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace lesson::ui
