// The texts this program chooses for itself: the window title and the
// messages for printing faults. Every other text is fixed by the lesson.
#pragma once

#include <string_view>

namespace lesson {

inline constexpr std::string_view kWindowTitle = "平行線と角 ― ∠ｃ ＝ ∠ａ ＋ ∠ｂ";

inline constexpr std::string_view kPrintDialogTitle = "印刷";
inline constexpr std::string_view kPrintPrompt =
    "名前を入力してください。\r\r名前を入力しないと印刷できません。";
inline constexpr std::string_view kNamePrefix = "名前：";
inline constexpr std::string_view kNoPrinterMessage =
    "プリンターが設定されていません。\nプリンターを設定してから、もう一度「印刷」を押してください。";
inline constexpr std::string_view kPrintFailedMessage =
    "印刷できませんでした。\nプリンターの電源や用紙を確かめて、もう一度「印刷」を押してください。";

}  // namespace lesson
