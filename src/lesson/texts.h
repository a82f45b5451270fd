// The texts this program chooses for itself: the window title, the messages
// for printing faults, and what a screen reader hears of the drawing area.
// Every other text is fixed by the lesson.
#pragma once

#include <string_view>

#include "lesson/platform.h"

namespace lesson {

inline constexpr std::string_view kWindowTitle = "平行線と角 ― ∠ｃ ＝ ∠ａ ＋ ∠ｂ";

inline constexpr std::string_view kPrintDialogTitle = "印刷";
inline constexpr std::string_view kPrintPrompt = "名前を入力してください。\r\r名前を入力しないと印刷できません。";
inline constexpr std::string_view kNamePrefix = "名前：";

// The drawing area as a screen reader names and describes it.
inline constexpr std::string_view kDrawingAreaName = "図：平行線ℓとm、点Ａ、Ｂ、Ｃ";
inline constexpr std::string_view kDrawingAreaHelp =
    "Ａ、Ｂ、Ｃのキーで点を選び、矢印キーで1ピクセルずつ、Shift キーを押しながらなら10ピクセルずつ動かします。"
    "Esc キーで点を離します。";
// What the keys did, once they rest (Lesson::KeysRested); the point's letter
// and its place or the measures are added where the text leaves off.
inline constexpr std::string_view kKeyChose = "を選びました。矢印キーで動かします。";
inline constexpr std::string_view kKeyMoved = "を動かしました。";
inline constexpr std::string_view kKeyAtLimit = "は、その向きにはもう動きません。";
inline constexpr std::string_view kKeyLetGo = "を離しました。";
inline constexpr std::string_view kKeyFromLeft = "左から", kKeyFromTop = "上から", kKeyDegrees = "度";
inline constexpr std::string_view kKeyNoChoice = "動かす点を、Ａ、Ｂ、Ｃのキーで選んでください。";
inline constexpr std::string_view kKeyMemoMode =
    "メモが入のときは、点を動かせません。点を動かすには「メモ」を切ります。";
inline constexpr std::string_view kKeyLineMode =
    "直線が入のときは、点を動かせません。点を動かすには「直線」を切ります。";

// One message per cause, each saying what happened and what to do.
// Before the job: nothing has changed in the window.
inline constexpr std::string_view kNoPrinterMessage =
    "プリンターが設定されていません。\nプリンターを設定してから、もう一度「印刷」を押してください。";
inline constexpr std::string_view kPrintServerSilentMessage =
    "印刷サービスが応答しません。\n少し待ってから、もう一度「印刷」を押してください。"
    "何度やっても同じときは、パソコンを再起動してください。";
inline constexpr std::string_view kPrinterStoppedMessage =
    "プリンターが止められているか、印刷を受け付けない設定になっています。\n"
    "プリンターの管理者に再開してもらってから、もう一度「印刷」を押してください。";
// Handing the page over.
// The page had gone, or was on its way, when the print server fell silent:
// it may come out, so the teacher looks before printing again.
inline constexpr std::string_view kPrintServerSilentAfterSendMessage =
    "印刷サービスが途中で応答しなくなりました。\nページは印刷されているかもしれません。"
    "紙が出たかを確かめて、出ていないときは、少し待ってからもう一度「印刷」を押してください。";
inline constexpr std::string_view kPrintNotPreparedMessage =
    "このパソコンで印刷の準備ができませんでした。\nほかのアプリを閉じてから、もう一度「印刷」を押してください。";
inline constexpr std::string_view kPrintRefusedMessage =
    "プリンターがこの印刷を受け付けませんでした。\n"
    "このパソコンから印刷できるように、プリンターの管理者に設定を確かめてもらってください。";
// After the print server took the job.
inline constexpr std::string_view kPrintFailedMessage =
    "印刷できませんでした。\nプリンターの電源や用紙を確かめて、もう一度「印刷」を押してください。";
inline constexpr std::string_view kPrintCancelledMessage =
    "印刷が取り消されました。\n印刷するときは、もう一度「印刷」を押してください。";
inline constexpr std::string_view kPrintWaitingMessage =
    "プリンターが止められたため、印刷が待たされています。\n"
    "プリンターの管理者に再開してもらうと、そのまま印刷されます。";
inline constexpr std::string_view kPrintNotFinishedMessage =
    "印刷がまだ終わっていません。\nプリンターの電源、用紙、ケーブルやネットワークを確かめてください。"
    "紙が出ないままのときは、プリンターの管理者に相談してください。";

// The message for each cause; empty where all went well.
constexpr std::string_view MessageFor(PrinterCheck check) {
  switch (check) {
    case PrinterCheck::Ready: break;
    case PrinterCheck::NoPrinter: return kNoPrinterMessage;
    case PrinterCheck::ServerSilent: return kPrintServerSilentMessage;
    case PrinterCheck::PrinterStopped: return kPrinterStoppedMessage;
  }
  return {};
}

constexpr std::string_view MessageFor(PrintOutcome outcome) {
  switch (outcome) {
    case PrintOutcome::Accepted: break;
    case PrintOutcome::NotPrepared: return kPrintNotPreparedMessage;
    case PrintOutcome::ServerSilent: return kPrintServerSilentAfterSendMessage;
    case PrintOutcome::NoPrinter: return kNoPrinterMessage;
    case PrintOutcome::PrinterStopped: return kPrinterStoppedMessage;
    case PrintOutcome::Refused: return kPrintRefusedMessage;
  }
  return {};
}

constexpr std::string_view MessageFor(JobEnd end) {
  switch (end) {
    case JobEnd::Completed: break;
    case JobEnd::Failed: return kPrintFailedMessage;
    case JobEnd::Cancelled: return kPrintCancelledMessage;
    case JobEnd::PrinterStopped: return kPrintWaitingMessage;
    case JobEnd::NotFinished: return kPrintNotFinishedMessage;
    case JobEnd::ServerSilent: return kPrintServerSilentAfterSendMessage;
  }
  return {};
}

}  // namespace lesson
