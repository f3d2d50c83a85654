// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_format.h"
#include "display/letters.h"
#include "display/picture.h"
#include "main_window/message_sender.h"
#include "midi/bytes.h"
#include "midi/send_event.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QUndoStack;

namespace settings {
class AppSettings;
}
namespace display {
class DisplayKeepAlive;
}
namespace document {
class DisplayDocument;
}
namespace xg {
class Transmitter;
}

namespace ui {

class AnimationWindow;
class BitmapEditor;
class ControlChangePanel;
class DocumentActions;
class VolumeTuningPanel;
class DisplayTextSender;
class SequencerTransport;
class HelpWindow;
class DisplayPreview;
class ElidedLabel;
class SendLogModel;
class SendLogWindow;
class SideWindowPlaces;
class TabContainer;
class WindowDialogs;

// The main window: the three tabs, the System On buttons and the echo box,
// the menus, and the start-up that reads Data.ini.
class Form1 : public QMainWindow, private MessageSender {
    Q_OBJECT

public:
    Form1(xg::Transmitter& transmitter, settings::AppSettings& settings, QWidget* parent = nullptr);
    ~Form1() override;

    xg::Transmitter& Transmitter() { return transmitter_; }
    settings::AppSettings& Settings() { return settings_; }

    // How master tuning is shown: 0 in cents, any other value in hertz.
    std::int16_t HzMode() const { return hzMode_; }

    // The picture and the letters of the display tab. Setting either shows
    // it, sends it once when its frame sends at once, and is one step of
    // the Edit menu's undo.
    display::Picture Picture() const;
    void SetPicture(const display::Picture& picture);
    display::Letters Letters() const;
    void SetLetters(const display::Letters& letters);

    // The help document: beside the program, or where an installed
    // program keeps it.
    QString HelpFilePath() const;

    HelpWindow* HelpViewer() const { return help_; }
    DisplayPreview* PreviewWindow() const { return preview_; }
    // The send log window, once it has been opened; the log itself is kept
    // from the start.
    SendLogWindow* LogWindow() const { return logWindow_; }
    SendLogModel& SendLog() const { return *logModel_; }
    // Asks the MIDI system again what the device in force is connected to,
    // and shows it in the status bar (it asks by itself every few seconds);
    // nothing while the MIDI system is still being looked for.
    void RefreshDeviceStatus();
    display::DisplayKeepAlive& KeepAlive() { return *keepAlive_; }
    // What the File menu's items and dropped files do.
    DocumentActions& Documents() const { return *documents_; }
    // What they ask and tell, in dialogs over this window.
    WindowDialogs& Dialogs() const { return *dialogs_; }
    // The steps of the display tab's picture and letters that the Edit menu
    // undoes and redoes.
    QUndoStack& UndoStack() const;
    // The format of the display messages the frames send and the files
    // keep, as the View menu chooses it.
    display::DisplayFormat CurrentDisplayFormat() const;
    // Ends a stroke or a run of typing still going on, so that an undo, a
    // tool or a save comes after it.
    void EndEdits();

    // The display tab's document: the picture and the letters in the
    // editors are those of its current frame.
    document::DisplayDocument& AnimationFrames() const { return *document_; }
    // The Animation window, once it has been opened.
    AnimationWindow* AnimationViewer() const { return animationWindow_; }
    // Opens the Animation window (made the first time) with the note given
    // (empty: none).
    void ShowAnimationWindow(const QString& note = {});
    // Tells what became of a file in the status bar, where the result of the
    // last send is told.
    void ShowStatusText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The display tab's two frames, named as the design names them.
    BitmapEditor* Frame1 = nullptr;      // tab 0: the dot picture for the display
    DisplayTextSender* Frame2 = nullptr; // tab 0: the letters for the display

    // Controls, named as the design names them; each widget and action has
    // its name as object name too. The tabs' contents other than the
    // display tab are made when their tab is first shown.
    TabContainer* SSTab1 = nullptr;          // the three tabs of panels
    QCheckBox* Check = nullptr;              // tab 1: "そくざに送信" for the whole tab
    VolumeTuningPanel* Master = nullptr;     // tab 1: master volume and master tuning
    ControlChangePanel* Controls = nullptr;  // tab 1: control changes to chosen channels
    SequencerTransport* Sequencer = nullptr; // tab 2: start, stop and play for a sequencer
    QPushButton* Command1 = nullptr;         // sends XG System On
    QPushButton* Command3 = nullptr;         // sends General MIDI System On
    QPlainTextEdit* Text1 = nullptr;         // echo of the last message sent
    QMenu* Fairu = nullptr;                  // "ファイル (&F)"
    QAction* Hiraku = nullptr;               // "開く (&O)...", Ctrl+O: opens a .syx file
    QMenu* Saikin = nullptr; // "最近使ったファイル (&R)": the files last opened or saved
    QAction* Uwagaki = nullptr; // "上書き保存 (&S)", Ctrl+S: saves the document to its file
    QAction* Hozon = nullptr; // "名前を付けて保存 (&A)...", Ctrl+Shift+S: saves a .syx file
    QAction* Kakidasu = nullptr; // "MIDIファイルに書き出す (&E)...", Ctrl+E: a .mid file
    QAction* Tuika = nullptr;    // "曲に追加 (&M)...": the animation into a copy of a song
    QAction* Gazou = nullptr;    // "画像を読み込む (&I)...", Ctrl+I: reads an image
    QAction* FF = nullptr;       // separator
    QAction* End = nullptr;      // "終了 (&Q)", Ctrl+Q: ends the program

    // The menu between "ファイル" and "設定".
    QMenu* Hensyu = nullptr;      // "編集 (&E)"
    QAction* Modosu = nullptr;    // "元に戻す (&U)", Ctrl+Z: undoes the last step
    QAction* Yarinaosu = nullptr; // "やり直し (&R)", Ctrl+Y, Ctrl+Shift+Z: redoes it
    QAction* Kuria = nullptr;     // "クリア (&C)": clears the picture
    QAction* Hanten = nullptr;    // "反転 (&I)": inverts every dot
    QAction* Sayu = nullptr;      // "左右反転 (&H)": flips left and right
    QAction* Zyoge = nullptr;     // "上下反転 (&V)": flips top and bottom
    QAction* Ue = nullptr;        // "上へずらす (&P)", Ctrl+Up: shifts one dot, wrapping round
    QAction* Sita = nullptr;      // "下へずらす (&D)", Ctrl+Down
    QAction* Hidari = nullptr;    // "左へずらす (&L)", Ctrl+Left
    QAction* Migi = nullptr;      // "右へずらす (&G)", Ctrl+Right
    QAction* Kopi = nullptr;      // "画像としてコピー (&O)": the picture to the clipboard
    QAction* Harituke = nullptr;  // "画像を貼り付け (&A)": an image from the clipboard

    QMenu* Settei = nullptr;  // "設定 (&S)"
    QAction* Ongen = nullptr; // "音源設定 (&O)": the sound module dialog
    QAction* Hikei = nullptr; // "マスターチューニング設定 (&M)": the tuning unit dialog
    QMenu* He = nullptr;      // "ヘルプ"
    QAction* Help = nullptr;  // "ヘルプ": opens the help window
    QAction* HH = nullptr;    // separator
    QAction* Vazyon = nullptr; // "バージョン情報": the About box

    // The menu between "設定" and "ヘルプ".
    QMenu* Hyozi = nullptr; // "表示 (&V)"
    QAction* Purebyu = nullptr; // "ディスプレープレビュー (&P)", checkable: the display preview
    QAction* Tamotu = nullptr; // "表示を保つ (&K)", checkable: resends the last display message
    QAction* Sutetasu = nullptr;  // "ステータスバー (&B)", checkable: the status bar
    QAction* Rogu = nullptr;      // "送信ログ (&L)": the send log window
    QAction* Anime = nullptr;     // "アニメーション (&A)", Ctrl+M: the Animation window
    QMenu* Keisiki = nullptr;     // "表示の形式 (&F)": the display messages' format
    QAction* KeisikiXg = nullptr; // "XG (&X)", a radio item
    QAction* KeisikiGs = nullptr; // "GS (&G)", a radio item

    // The status bar's two fields: where messages go, and what became of
    // the last send (or of the last setting that could not be stored).
    ElidedLabel* StatusDevice = nullptr;
    ElidedLabel* StatusResult = nullptr;

    void BuildControls();
    void BuildDisplayTab();
    // Makes the contents of tab 1 or 2 the first time the tab is shown.
    void BuildTab(int index);
    void BuildOtherTab();
    void BuildSequencerTab();
    // Puts the controls outside the tabs after everything on the tabs in
    // the order of the Tab key, as they were made last.
    void KeepOuterControlsLastInTabOrder();
    void BuildMenus();
    void BuildEditMenu();
    void BuildStatusBar();
    // The File menu's items that work wherever the focus is.
    QList<QAction*> FileItems() const;
    // The recent files as the File menu's submenu, "&1" the newest.
    void FillRecentMenu();
    // "face.syx - Zunovar", with "*" while the document has changes.
    // QWidget shows the title's "[*]" as "*" while the window is marked as
    // modified and leaves it out otherwise.
    void ShowDocumentTitle();
    void Load();
    xg::SendResult SendMessage(xg::Bytes bytes) override;
    // The same, for a live send: a display message of the same kind still
    // waiting for the cable is replaced by this one.
    xg::SendResult SendLiveMessage(xg::Bytes bytes) override;
    // The tuning unit in force from now on, shown on the tab when it is made.
    void SetTuningUnit(std::int16_t hzMode);

    void Modosu_Click();
    void Yarinaosu_Click();
    // Changes the picture as a tool of the Edit menu: one step.
    void Transform(const QString& step, void (display::Picture::*change)());
    void Kopi_Click();
    void Harituke_Click();
    void Command1_Click();
    void Command3_Click();
    void End_Click();
    void Ongen_Click();
    void Hikei_Click();
    void Vazyon_Click();
    void Help_Click();
    void Purebyu_Click(bool checked);
    void Tamotu_Click(bool checked);
    // The user closed the preview window.
    void PreviewClosed();
    // A resend failed and switched keeping the display up off.
    void KeepAliveStopped();
    void StorePreviewShown();
    void StoreKeepDisplay();
    void Sutetasu_Click(bool checked);
    // The display format chosen from the menu; stored when it changed.
    void Keisiki_Click(display::DisplayFormat format);
    // Puts the format into the frames and the menu.
    void ApplyDisplayFormat(display::DisplayFormat format);
    void Rogu_Click();
    void Anime_Click();
    // Every step of every message, for the status bar and the send log.
    void Observe(const xg::SendEvent& event);
    // The device of a message as the send log names it.
    QString DeviceLabel(const xg::DeviceChoice& device) const;
    void ShowResult(const QString& text, bool warns);
    void ShowDeviceStatus(const xg::DeviceStatus& status);

    xg::Transmitter& transmitter_;
    settings::AppSettings& settings_;
    HelpWindow* help_ = nullptr;
    DisplayPreview* preview_ = nullptr;
    display::DisplayKeepAlive* keepAlive_ = nullptr;
    document::DisplayDocument* document_ = nullptr;
    std::unique_ptr<WindowDialogs> dialogs_;
    DocumentActions* documents_ = nullptr;
    SendLogModel* logModel_ = nullptr;
    SendLogWindow* logWindow_ = nullptr;
    AnimationWindow* animationWindow_ = nullptr;
    SideWindowPlaces* sideWindows_ = nullptr;
    QTimer* statusTimer_ = nullptr;
    xg::DeviceStatus deviceStatus_;
    std::int16_t hzMode_ = 0; // HzMode
    bool shownOnce_ = false;
};

} // namespace ui
