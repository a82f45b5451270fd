// The boxes the window gives every caption it shows, for the initial screen
// and for figures whose measures have three digits, kept in a table beside
// the page's tests (tests/web/caption_boxes.json): the page must show each
// caption within one pixel of the window's box. This test checks that the
// table is still the window's; LESSON_WRITE_CAPTION_BOXES=1 rewrites it.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "ui/window/main_window.h"

namespace lesson::ui {
namespace {

const char* const kTable = LESSON_SOURCE_DIR "/tests/web/caption_boxes.json";

// A figure: "angle" checked, then C dragged in one move from each start to
// its end (drawing-area pixels).
struct Drag {
  int x0, y0, x1, y1;
};
struct Figure {
  const char* name;
  std::vector<Drag> drags;
};

const std::vector<Figure>& Figures() {
  static const std::vector<Figure> figures = {
      {"initial screen", {}},
      {"C right of A and B: 117, 143, 260", {{300, 350, 700, 350}}},
      {"C high on the right: 176, 124, 300", {{300, 350, 730, 160}}},
      {"C low on the left", {{300, 350, 70, 490}}},
  };
  return figures;
}

QJsonArray BoxOf(const QWidget* w) {
  const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
  return {at.x(), at.y(), w->width(), w->height()};
}

// Every caption the window shows, by the layout's name or the canvas
// label's role, in window pixels.
QJsonObject ShownBoxes(MainWindow& window) {
  QJsonObject boxes;
  for (int i = 0; i < kControlCount; ++i) {
    const ControlLayout& c = Inventory()[static_cast<std::size_t>(i)];
    if (c.kind != Kind::Label) continue;
    const QWidget* w = window.widget(static_cast<Ctl>(i));
    if (w->isVisible()) boxes.insert(QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size())), BoxOf(w));
  }
  QStringList labels;
  for (int i = 0; i < 6; ++i) labels << QStringLiteral("vertexLetter%1").arg(i);
  for (int i = 0; i < 3; ++i) labels << QStringLiteral("markLetter%1").arg(i);
  labels << QStringLiteral("nameLabel");
  for (const QString& name : labels) {
    const QWidget* w = window.findChild<QWidget*>(name);
    if (w != nullptr && w->isVisible()) boxes.insert(name, BoxOf(w));
  }
  return boxes;
}

QJsonObject WindowTable() {
  QJsonArray figures;
  for (const Figure& f : Figures()) {
    support::FakePlatform platform;
    MainWindow window(platform);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Lesson& lesson = window.lesson();
    lesson.Click(Ctl::MeasuresBox);
    QJsonArray drags;
    for (const Drag& d : f.drags) {
      lesson.Press(MouseButton::Left, d.x0, d.y0);
      lesson.Move(d.x1, d.y1);
      lesson.Release(MouseButton::Left, d.x1, d.y1);
      drags.append(QJsonArray{d.x0, d.y0, d.x1, d.y1});
    }
    window.Refresh();
    QJsonArray measures;
    for (int i = 0; i < 3; ++i) measures.append(QString::fromStdString(lesson.ctl(MeasureLabel(i)).caption));
    figures.append(
        QJsonObject{{"name", f.name}, {"drags", drags}, {"measures", measures}, {"boxes", ShownBoxes(window)}});
  }
  return {{"figures", figures}};
}

TEST(CaptionBoxes, TheTableForThePageIsTheWindowsOwn) {
  const QJsonObject table = WindowTable();
  // The figures do show what they are named for.
  const QJsonArray figures = table["figures"].toArray();
  ASSERT_EQ(figures.size(), 4);
  EXPECT_EQ(figures[1].toObject()["measures"].toArray(), (QJsonArray{" 117", " 143", " 260"}));
  EXPECT_EQ(figures[2].toObject()["measures"].toArray(), (QJsonArray{" 176", " 124", " 300"}));

  const QByteArray text = QJsonDocument(table).toJson(QJsonDocument::Indented);
  const char* write = std::getenv("LESSON_WRITE_CAPTION_BOXES");
  if (write != nullptr && std::string(write) == "1") {
    QFile out(QString::fromUtf8(kTable));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << kTable;
    out.write(text);
    return;
  }
  QFile in(QString::fromUtf8(kTable));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kTable << " (LESSON_WRITE_CAPTION_BOXES=1 writes it)";
  const QJsonObject kept = QJsonDocument::fromJson(in.readAll()).object();
  const QJsonArray keptFigures = kept["figures"].toArray();
  ASSERT_EQ(keptFigures.size(), figures.size()) << kTable;
  for (qsizetype i = 0; i < figures.size(); ++i) {
    const QJsonObject now = figures[i].toObject(), was = keptFigures[i].toObject();
    SCOPED_TRACE(now["name"].toString().toStdString());
    EXPECT_EQ(now["drags"], was["drags"]);
    const QJsonObject boxes = now["boxes"].toObject(), keptBoxes = was["boxes"].toObject();
    EXPECT_EQ(boxes.keys(), keptBoxes.keys());
    for (const QString& name : boxes.keys()) {
      EXPECT_EQ(QJsonDocument(boxes[name].toArray()).toJson(QJsonDocument::Compact).toStdString(),
                QJsonDocument(keptBoxes[name].toArray()).toJson(QJsonDocument::Compact).toStdString())
          << name.toStdString() << " (LESSON_WRITE_CAPTION_BOXES=1 rewrites the table)";
    }
  }
}

}  // namespace
}  // namespace lesson::ui
