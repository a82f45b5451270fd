/*
 * Gives each control's widget its spoken name and description from one table indexed by the
 * control's number. The table's size and order are checked at compile time, so a lookup needs no
 * search. SetAccessibleText writes the fixed texts, and UpdateAccessibleState then replaces a mode
 * button's name with one that tells on from off. Calling SetAccessibleText again afterwards would
 * drop that ending.
 */
#include "ui/accessibility.h"

#include <iterator>

#include <QString>
#include <QWidget>

namespace lesson::ui {

namespace {

// The lookup goes by row number; ctl is kept so that the order can be checked.
struct Entry {
  Ctl ctl;
  AccessibleText text;
};

// One row per control, in the order of the layout.
constexpr Entry kTable[] = {
    {Ctl::Label1, {"", "題名"}},
    {Ctl::Command5, {"直線", "直線を引く道具を入れる・切る。入のとき文字が太字。図の上で左ボタンを押したままドラッグして1本引く"}},
    {Ctl::Option2_0, {"直線の色 赤", "次に引く直線の色を赤にする"}},
    {Ctl::Option2_1, {"直線の色 緑", "次に引く直線の色を緑にする"}},
    {Ctl::Option2_2, {"直線の色 青", "次に引く直線の色を青にする"}},
    {Ctl::Option2_3, {"直線の色 黒", "次に引く直線の色を黒にする"}},
    {Ctl::Check1_0, {"直線 1", "1本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Check1_1, {"直線 2", "2本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Check1_2, {"直線 3", "3本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Check1_3, {"直線 4", "4本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Check1_4, {"直線 5", "5本目の直線。チェックを外すとその直線を消す"}},
    {Ctl::Command3, {"メモ", "メモ用ペンを入れる・切る。入のとき文字が太字"}},
    {Ctl::Label4_0, {"太字", "右の列のペンは太字"}},
    {Ctl::Label4_1, {"細字", "右の列のペンは細字"}},
    {Ctl::Option1_0, {"細字 赤", "メモ用ペンを細字の赤にする"}},
    {Ctl::Option1_1, {"細字 緑", "メモ用ペンを細字の緑にする"}},
    {Ctl::Option1_2, {"細字 青", "メモ用ペンを細字の青にする"}},
    {Ctl::Option1_3, {"細字 消しゴム", "メモを細い消しゴムで消す"}},
    {Ctl::Option1_4, {"太字 赤", "メモ用ペンを太字の赤にする"}},
    {Ctl::Option1_5, {"太字 緑", "メモ用ペンを太字の緑にする"}},
    {Ctl::Option1_6, {"太字 青", "メモ用ペンを太字の青にする"}},
    {Ctl::Option1_7, {"太字 消しゴム", "メモを太い消しゴムで消す"}},
    {Ctl::Command1, {"初期画面", "道具をすべて切り、図を最初の状態に戻す"}},
    {Ctl::Command4, {"方眼", "25ピクセル間隔の方眼を表示する・隠す。表示中は文字が太字"}},
    {Ctl::Label3_0, {"∠ａ の大きさ", ""}},
    {Ctl::Label3_1, {"∠ｂ の大きさ", ""}},
    {Ctl::Label3_2, {"∠ｃ の大きさ", ""}},
    // The measures keep their own text as the name: it is the number to hear.
    {Ctl::Label5_0, {"", "∠ａ の大きさ（度）"}},
    {Ctl::Label5_1, {"", "∠ｂ の大きさ（度）"}},
    {Ctl::Label5_2, {"", "∠ｃ の大きさ（度）。∠ａ と ∠ｂ の和"}},
    {Ctl::Label6_0, {"度", ""}},
    {Ctl::Label6_1, {"度", ""}},
    {Ctl::Label6_2, {"度", ""}},
    {Ctl::Check2, {"角の大きさを表示", "∠ａ、∠ｂ、∠ｃ の大きさを度で表示する・隠す"}},
    {Ctl::Check4_0, {"補助線 Ｙ", "直線ACを延長して直線mとの交点Dを表示"}},
    {Ctl::Check4_1, {"補助線 Ｋ", "直線BCを延長して直線ℓとの交点Eを表示"}},
    {Ctl::Check4_2, {"補助線 Ｔ", "点Cを通り直線ℓに平行な直線Fを表示"}},
    {Ctl::Check3, {"跡を残す", "点をドラッグしても前の位置の色付けやメモを消さずに残す"}},
    {Ctl::Command6, {"印刷", "名前を入力して、画面を横向きの用紙1枚に印刷する"}},
    {Ctl::Command2, {"終了", "すぐに終了する。何も保存しない"}},
    {Ctl::gamen,
     {"図", "平行な2直線ℓとm、ℓ上の点A、m上の点B、その間の点C。点をドラッグすると角が変わる。右クリックで書き込みを消す"}},
};

static_assert(std::size(kTable) == kControlCount, "every control has a row");

// Row i must hold the control numbered i. Swapping the first two rows would put Command5, number
// 1, at i = 0 and stop the build.
constexpr bool InLayoutOrder() {
  for (int i = 0; i < kControlCount; ++i) {
    if (static_cast<int>(kTable[i].ctl) != i) return false;
  }
  return true;
}
static_assert(InLayoutOrder(), "the rows follow the order of Ctl");

// The size passed counts bytes, not characters: 題名 is six bytes in UTF-8 and becomes two
// characters.
QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool IsModeButton(Ctl c) { return c == Ctl::Command3 || c == Ctl::Command4 || c == Ctl::Command5; }

}  // namespace

AccessibleText AccessibleTextOf(Ctl c) {
  const int i = static_cast<int>(c);
  // A number outside the table gives two empty texts, which SetAccessibleText skips.
  if (i < 0 || i >= kControlCount) return {};
  return kTable[i].text;
}

void SetAccessibleText(QWidget* widget, Ctl c) {
  if (widget == nullptr) return;
  const AccessibleText text = AccessibleTextOf(c);
  // An empty text means the widget keeps what it has: Label5_0 gets a description here, but its
  // name is left alone.
  if (!text.name.empty()) widget->setAccessibleName(ToQString(text.name));
  if (!text.description.empty()) widget->setAccessibleDescription(ToQString(text.description));
}

void UpdateAccessibleState(QWidget* widget, Ctl c, bool modeOn) {
  if (widget == nullptr || !IsModeButton(c)) return;
  // Built from the table's name, not the widget's present one, so endings do not pile up: 方眼
  // becomes 方眼（入） when on and 方眼（切） when off.
  const QString name = ToQString(AccessibleTextOf(c).name) + (modeOn ? QStringLiteral("（入）") : QStringLiteral("（切）"));
  // Written only on a difference, so repeating the same state leaves the widget untouched.
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

}  // namespace lesson::ui
