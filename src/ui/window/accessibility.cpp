#include "ui/window/accessibility.h"

#include <QString>
#include <QWidget>
#include <iterator>

#include "ui/window/convert.h"

namespace lesson::ui {

namespace {

struct Entry {
  Ctl ctl;
  AccessibleText text;
};

// One row per control, in the order of the layout.
constexpr Entry kTable[] = {
    {Ctl::Title, {"", "題名"}},
    {Ctl::LineToolButton, {"直線", "直線を引く道具を入れる・切る。入のとき文字が太字。図の上で左ボタンを押したままドラッグして1本引く"}},
    {Ctl::LineRed, {"直線の色 赤", "次に引く直線の色を赤にする"}},
    {Ctl::LineGreen, {"直線の色 緑", "次に引く直線の色を緑にする"}},
    {Ctl::LineBlue, {"直線の色 青", "次に引く直線の色を青にする"}},
    {Ctl::LineBlack, {"直線の色 黒", "次に引く直線の色を黒にする"}},
    {Ctl::Slot1, {"直線 1", "1本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Slot2, {"直線 2", "2本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Slot3, {"直線 3", "3本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Slot4, {"直線 4", "4本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Slot5, {"直線 5", "5本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::MemoButton, {"メモ", "メモ用ペンを入れる・切る。入のとき文字が太字"}},
    {Ctl::ThickLabel, {"太字", "右の列のペンは太字"}},
    {Ctl::ThinLabel, {"細字", "右の列のペンは細字"}},
    {Ctl::PenThinRed, {"細字 赤", "メモ用ペンを細字の赤にする"}},
    {Ctl::PenThinGreen, {"細字 緑", "メモ用ペンを細字の緑にする"}},
    {Ctl::PenThinBlue, {"細字 青", "メモ用ペンを細字の青にする"}},
    {Ctl::EraserThin, {"細字 消しゴム", "メモを細い消しゴムで消す"}},
    {Ctl::PenThickRed, {"太字 赤", "メモ用ペンを太字の赤にする"}},
    {Ctl::PenThickGreen, {"太字 緑", "メモ用ペンを太字の緑にする"}},
    {Ctl::PenThickBlue, {"太字 青", "メモ用ペンを太字の青にする"}},
    {Ctl::EraserThick, {"太字 消しゴム", "メモを太い消しゴムで消す"}},
    {Ctl::ResetButton, {"初期画面", "道具をすべて切り、図を最初の状態に戻す"}},
    {Ctl::GridButton, {"方眼", "25ピクセル間隔の方眼を表示する・隠す。表示中は文字が太字"}},
    {Ctl::NameA, {"∠ａ の大きさ", ""}},
    {Ctl::NameB, {"∠ｂ の大きさ", ""}},
    {Ctl::NameC, {"∠ｃ の大きさ", ""}},
    // The measures keep their own text as the name: it is the number to hear.
    {Ctl::MeasureA, {"", "∠ａ の大きさ（度）"}},
    {Ctl::MeasureB, {"", "∠ｂ の大きさ（度）"}},
    {Ctl::MeasureC, {"", "∠ｃ の大きさ（度）。∠ａ と ∠ｂ の和"}},
    {Ctl::DegreeA, {"度", ""}},
    {Ctl::DegreeB, {"度", ""}},
    {Ctl::DegreeC, {"度", ""}},
    {Ctl::MeasuresBox, {"角の大きさを表示", "∠ａ、∠ｂ、∠ｃ の大きさを度で表示する・隠す"}},
    {Ctl::ConstructionD, {"補助線 Ｙ", "直線ACを延長して直線mとの交点Dを表示"}},
    {Ctl::ConstructionE, {"補助線 Ｋ", "直線BCを延長して直線ℓとの交点Eを表示"}},
    {Ctl::ConstructionF, {"補助線 Ｔ", "点Cを通り直線ℓに平行な直線Fを表示"}},
    {Ctl::NonClearBox, {"跡を残す", "点をドラッグしても前の位置の色付けやメモを消さずに残す"}},
    {Ctl::PrintButton, {"印刷", "名前を入力して、画面を横向きの用紙1枚に印刷する"}},
    {Ctl::ExitButton, {"終了", "すぐに終了する。何も保存しない"}},
    {Ctl::Canvas,
     {"図", "平行な2直線ℓとm、ℓ上の点A、m上の点B、その間の点C。点をドラッグすると角が変わる。右クリックで書き込みを消す"}},
};

static_assert(std::size(kTable) == kControlCount, "every control has a row");

constexpr bool InLayoutOrder() {
  for (int i = 0; i < kControlCount; ++i) {
    if (static_cast<int>(kTable[i].ctl) != i) return false;
  }
  return true;
}
static_assert(InLayoutOrder(), "the rows follow the order of Ctl");

bool IsModeButton(Ctl c) { return c == Ctl::MemoButton || c == Ctl::GridButton || c == Ctl::LineToolButton; }

}  // namespace

AccessibleText AccessibleTextOf(Ctl c) {
  const int i = static_cast<int>(c);
  if (i < 0 || i >= kControlCount) return {};
  return kTable[i].text;
}

void SetAccessibleText(QWidget* widget, Ctl c) {
  if (widget == nullptr) return;
  const AccessibleText text = AccessibleTextOf(c);
  if (!text.name.empty()) widget->setAccessibleName(ToQString(text.name));
  if (!text.description.empty()) widget->setAccessibleDescription(ToQString(text.description));
}

void UpdateAccessibleState(QWidget* widget, Ctl c, bool modeOn) {
  if (widget == nullptr || !IsModeButton(c)) return;
  const QString name = ToQString(AccessibleTextOf(c).name) + (modeOn ? QStringLiteral("（入）") : QStringLiteral("（切）"));
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

}  // namespace lesson::ui
