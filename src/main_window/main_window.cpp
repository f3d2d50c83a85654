// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/main_window.h"

#include "program_info.h"

#include "diagnostic.h"
#include "dialogs/about_dialog.h"
#include "dialogs/display_preview.h"
#include "dialogs/help_window.h"
#include "dialogs/sound_module_dialog.h"
#include "dialogs/tuning_unit_dialog.h"
#include "display/display_keep_alive.h"
#include "document/display_document.h"
#include "files/image_import.h"
#include "main_window/animation_window.h"
#include "main_window/bitmap_editor.h"
#include "main_window/control_change_panel.h"
#include "main_window/display_text_sender.h"
#include "main_window/document_actions.h"
#include "main_window/send_log_window.h"
#include "main_window/sequencer_transport.h"
#include "main_window/side_window_places.h"
#include "main_window/volume_tuning_panel.h"
#include "midi/echo_text.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/transmitter_state.h"
#include "widgets/elided_label.h"
#include "widgets/fonts.h"
#include "widgets/resources.h"
#include "widgets/tab_container.h"
#include "widgets/twips.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

namespace ui {

namespace {

// The client area and the controls outside the tabs, in twips.
constexpr TwipsSize kClientSize{5985, 4800};
constexpr TwipsPlace kSSTab1{120, 120, 5775, 3975};
constexpr TwipsPlace kFrame1{120, 480, 2535, 3375};
constexpr TwipsPlace kFrame2{2760, 480, 2895, 3375};
constexpr TwipsPlace kCheck{300, 480, 1275, 195};
constexpr TwipsPlace kCommand1{120, 4200, 1575, 495};
constexpr TwipsPlace kCommand3{1800, 4200, 1695, 495};
constexpr TwipsPlace kText1{3720, 4200, 2175, 495};

// How often the status bar asks where messages go, so that a module
// plugged in or a connection made in a patchbay shows without a send.
constexpr int kDeviceStatusIntervalMs = 2000;

// Pixels a dot takes in the picture copied as an image.
constexpr int kCopiedDotSize = 8;

// The main window's title for a document kept as `filePath`: the program's
// name alone without a file, "face.syx[*] - Zunovar" with one.
QString DocumentTitle(const QString& filePath) {
    const QString program = QString::fromLatin1(program::kName);
    if (filePath.isEmpty()) {
        return program;
    }
    // A "[*]" in the file's own name is doubled, which QWidget shows as it is.
    QString name = QFileInfo(filePath).fileName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*] - ") + program;
}

} // namespace

Form1::Form1(xg::Transmitter& transmitter, settings::AppSettings& settings, QWidget* parent)
    : QMainWindow(parent), transmitter_(transmitter), settings_(settings) {
    LoadPictures();
    setWindowTitle(QString::fromLatin1(program::kName));
    setWindowIcon(QIcon(QStringLiteral(":/zunovar.xpm")));
    // A fixed window with a system menu and a close box, nothing to resize,
    // minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The document starts as one empty frame, as the editors start.
    document_ = new document::DisplayDocument(this);
    sideWindows_ = new SideWindowPlaces(*this, settings_);
    BuildControls();
    dialogs_ = std::make_unique<WindowDialogs>(*this);
    documents_ = new DocumentActions(*document_, settings_, *dialogs_, this);
    connect(documents_, &DocumentActions::AnimationOpened, this, &Form1::ShowAnimationWindow);
    connect(documents_, &DocumentActions::Told, this, [this](const QString& text) {
        ShowStatusText(text);
        if (animationWindow_) {
            animationWindow_->ShowNote(text);
        }
    });
    BuildMenus();
    BuildStatusBar();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    documents_->WatchWindow(*this, FileItems());
    connect(document_, &document::DisplayDocument::StateChanged, this, &Form1::ShowDocumentTitle);

    // The display preview and the keep-alive follow every message that went
    // out, by whatever road; a resend goes out like any other send, but
    // never while a modal dialog is open, nor while messages wait for the
    // cable (they keep the module busy, and a resend would only wait
    // behind them).
    preview_ = new DisplayPreview(this);
    connect(preview_, &DisplayPreview::Closed, this, &Form1::PreviewClosed);
    keepAlive_ = new display::DisplayKeepAlive(
        [this](xg::ByteView bytes) { return transmitter_.SendBytes(bytes); },
        [this] {
            return QApplication::activeModalWidget() == nullptr && transmitter_.Waiting() == 0;
        },
        this);
    connect(keepAlive_, &display::DisplayKeepAlive::StoppedByFailure, this,
            &Form1::KeepAliveStopped);

    logModel_ = new SendLogModel(this);
    // Every step of every message comes by the transmitter's one signal: to
    // the preview, the keep-alive, and the echo box, the status bar and the
    // send log (Observe).
    connect(&transmitter_, &xg::Transmitter::Event, preview_,
            [preview = preview_](const xg::SendEvent& event) {
                if (event.state == xg::SendEvent::State::Sent) {
                    preview->ShowSent(event.bytes);
                }
            });
    connect(&transmitter_, &xg::Transmitter::Event, keepAlive_,
            &display::DisplayKeepAlive::ObserveEvent);
    connect(&transmitter_, &xg::Transmitter::Event, this, &Form1::Observe);
    settings_.SetWriteFailureSink([this] { ShowResult(settings_.WriteFailureReason(), true); });

    Load();
}

Form1::~Form1() {
    settings_.SetWriteFailureSink({});
    // Nothing plays on into a window half taken down.
    delete animationWindow_;
    animationWindow_ = nullptr;
    // The stack goes first, while this window is still whole: the Edit
    // items and the title follow the stack's and the document's signals,
    // none of which may reach a window half taken down. The editors go
    // before the document they show (they may end an edit as they close).
    document_->Steps().disconnect();
    document_->disconnect();
    delete Frame1;
    Frame1 = nullptr;
    delete Frame2;
    Frame2 = nullptr;
    delete document_;
    document_ = nullptr;
}

void Form1::BuildControls() {
    auto* client = new QWidget(this);
    SizeInTwips(client, kClientSize);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    SSTab1 = new TabContainer(client);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    Place(SSTab1, kSSTab1);
    SSTab1->AddTab(tr("ディスプレー"));
    SSTab1->AddTab(tr("その他"));
    SSTab1->AddTab(tr("シーケンサー"));
    SSTab1->SetCurrentIndex(0);
    BuildDisplayTab();
    connect(SSTab1, &TabContainer::Showing, this, &Form1::BuildTab);

    Command1 = new QPushButton(tr("XGシステムON (&X)"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Place(Command1, kCommand1);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    Command3 = new QPushButton(tr("GMシステムON (&G)"), client);
    Command3->setObjectName(QStringLiteral("Command3"));
    Place(Command3, kCommand3);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);

    Text1 = new QPlainTextEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Place(Text1, kText1);
    Text1->setToolTip(tr("送ったメッセージを16進数で表示します。"));
    Text1->setFont(JapaneseGothicFont(9));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(true);
}

void Form1::BuildDisplayTab() {
    QWidget* tab = SSTab1->Page(0);
    Frame1 = new BitmapEditor(*this, *document_, tab);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Place(Frame1, kFrame1);
    Frame2 = new DisplayTextSender(*this, *document_, tab);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Place(Frame2, kFrame2);
}

void Form1::BuildTab(int index) {
    if (index == 1 && !Master) {
        BuildOtherTab();
    } else if (index == 2 && !Sequencer) {
        BuildSequencerTab();
    } else {
        return;
    }
    KeepOuterControlsLastInTabOrder();
    // Dropped files and the menu keys reach the File menu from the new
    // controls too (once the window watches at all).
    if (documents_ && Hiraku) {
        documents_->WatchWindow(*this, FileItems());
    }
}

// Made as start-up prepared it: the tuning in the unit in force, the
// headings, the controller list; nothing is sent.
void Form1::BuildOtherTab() {
    QWidget* tab = SSTab1->Page(1);
    Check = new QCheckBox(tr("そくざに送信"), tab);
    Check->setObjectName(QStringLiteral("Check"));
    Check->setFont(JapaneseProportionalGothicFont(9));
    Place(Check, kCheck);
    Check->setToolTip(tr("チェックすると、スクロールバーや値を動かすたびにすぐ送ります。"));
    const SendAtOnce sendAtOnce = [this] { return Check->isChecked(); };
    Master = new VolumeTuningPanel(
        tab, sendAtOnce, [this] { return hzMode_; }, *this, this);
    Master->setObjectName(QStringLiteral("Master"));
    Controls = new ControlChangePanel(tab, sendAtOnce, *this, this);
    Controls->setObjectName(QStringLiteral("Controls"));
    Master->ApplyTuningUnit();
    Master->MTun1_Change();
    Master->TuneWord = 1024;
    Master->SetHeadings();
    Controls->FillControllerList();
}

void Form1::BuildSequencerTab() {
    Sequencer = new SequencerTransport(SSTab1->Page(2), *this, this);
    Sequencer->setObjectName(QStringLiteral("Sequencer"));
}

void Form1::KeepOuterControlsLastInTabOrder() {
    // The tab's controls were made last and end the chain; the order is
    // set from the last of them that takes the focus (setTabOrder leaves
    // controls that take none alone).
    QWidget* last = previousInFocusChain();
    while (last != this && last->focusPolicy() == Qt::NoFocus) {
        last = last->previousInFocusChain();
    }
    setTabOrder(last, Command1);
    setTabOrder(Command1, Command3);
    setTabOrder(Command3, Text1);
}

void Form1::BuildMenus() {
    Fairu = menuBar()->addMenu(tr("ファイル (&F)"));
    Fairu->setObjectName(QStringLiteral("Fairu"));
    Hiraku = Fairu->addAction(tr("開く (&O)..."));
    Hiraku->setObjectName(QStringLiteral("Hiraku"));
    Hiraku->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(Hiraku, &QAction::triggered, documents_, &DocumentActions::Open);
    Saikin = Fairu->addMenu(tr("最近使ったファイル (&R)"));
    Saikin->setObjectName(QStringLiteral("Saikin"));
    connect(documents_, &DocumentActions::RecentFilesChanged, this, &Form1::FillRecentMenu);
    FillRecentMenu();
    Uwagaki = Fairu->addAction(tr("上書き保存 (&S)"));
    Uwagaki->setObjectName(QStringLiteral("Uwagaki"));
    Uwagaki->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(Uwagaki, &QAction::triggered, documents_, &DocumentActions::Save);
    Hozon = Fairu->addAction(tr("名前を付けて保存 (&A)..."));
    Hozon->setObjectName(QStringLiteral("Hozon"));
    Hozon->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(Hozon, &QAction::triggered, documents_, &DocumentActions::SaveAs);
    Kakidasu = Fairu->addAction(tr("MIDIファイルに書き出す (&E)..."));
    Kakidasu->setObjectName(QStringLiteral("Kakidasu"));
    Kakidasu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(Kakidasu, &QAction::triggered, documents_, &DocumentActions::ExportMidi);
    Tuika = Fairu->addAction(tr("曲に追加 (&M)..."));
    Tuika->setObjectName(QStringLiteral("Tuika"));
    connect(Tuika, &QAction::triggered, documents_, &DocumentActions::AddToSong);
    Gazou = Fairu->addAction(tr("画像を読み込む (&I)..."));
    Gazou->setObjectName(QStringLiteral("Gazou"));
    Gazou->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(Gazou, &QAction::triggered, documents_, &DocumentActions::ImportImage);
    FF = Fairu->addSeparator();
    FF->setObjectName(QStringLiteral("FF"));
    End = Fairu->addAction(tr("終了 (&Q)"));
    End->setObjectName(QStringLiteral("End"));
    End->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(End, &QAction::triggered, this, &Form1::End_Click);

    BuildEditMenu();

    Settei = menuBar()->addMenu(tr("設定 (&S)"));
    Settei->setObjectName(QStringLiteral("Settei"));
    Ongen = Settei->addAction(tr("音源設定 (&O)"));
    Ongen->setObjectName(QStringLiteral("Ongen"));
    connect(Ongen, &QAction::triggered, this, &Form1::Ongen_Click);
    Hikei = Settei->addAction(tr("マスターチューニング設定 (&M)"));
    Hikei->setObjectName(QStringLiteral("Hikei"));
    connect(Hikei, &QAction::triggered, this, &Form1::Hikei_Click);

    Hyozi = menuBar()->addMenu(tr("表示 (&V)"));
    Hyozi->setObjectName(QStringLiteral("Hyozi"));
    Purebyu = Hyozi->addAction(tr("ディスプレープレビュー (&P)"));
    Purebyu->setObjectName(QStringLiteral("Purebyu"));
    Purebyu->setCheckable(true);
    connect(Purebyu, &QAction::triggered, this, &Form1::Purebyu_Click);
    Tamotu = Hyozi->addAction(tr("表示を保つ (&K)"));
    Tamotu->setObjectName(QStringLiteral("Tamotu"));
    Tamotu->setCheckable(true);
    connect(Tamotu, &QAction::triggered, this, &Form1::Tamotu_Click);
    Hyozi->addSeparator();
    Sutetasu = Hyozi->addAction(tr("ステータスバー (&B)"));
    Sutetasu->setObjectName(QStringLiteral("Sutetasu"));
    Sutetasu->setCheckable(true);
    connect(Sutetasu, &QAction::triggered, this, &Form1::Sutetasu_Click);
    Rogu = Hyozi->addAction(tr("送信ログ (&L)"));
    Rogu->setObjectName(QStringLiteral("Rogu"));
    connect(Rogu, &QAction::triggered, this, &Form1::Rogu_Click);
    Anime = Hyozi->addAction(tr("アニメーション (&A)"));
    Anime->setObjectName(QStringLiteral("Anime"));
    Anime->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(Anime, &QAction::triggered, this, &Form1::Anime_Click);
    Hyozi->addSeparator();
    Keisiki = Hyozi->addMenu(tr("表示の形式 (&F)"));
    Keisiki->setObjectName(QStringLiteral("Keisiki"));
    auto* formats = new QActionGroup(Keisiki);
    const auto addFormat = [this, formats](const QString& text, const char* name,
                                           display::DisplayFormat format) {
        QAction* action = Keisiki->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        formats->addAction(action);
        connect(action, &QAction::triggered, this, [this, format] { Keisiki_Click(format); });
        return action;
    };
    KeisikiXg = addFormat(tr("XG (&X)"), "KeisikiXg", display::DisplayFormat::Xg);
    KeisikiGs = addFormat(tr("GS (&G)"), "KeisikiGs", display::DisplayFormat::Gs);

    He = menuBar()->addMenu(tr("ヘルプ"));
    He->setObjectName(QStringLiteral("He"));
    Help = He->addAction(tr("ヘルプ"));
    Help->setObjectName(QStringLiteral("Help"));
    Help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Help, &QAction::triggered, this, &Form1::Help_Click);
    HH = He->addSeparator();
    HH->setObjectName(QStringLiteral("HH"));
    Vazyon = He->addAction(tr("バージョン情報"));
    Vazyon->setObjectName(QStringLiteral("Vazyon"));
    connect(Vazyon, &QAction::triggered, this, &Form1::Vazyon_Click);
}

void Form1::BuildEditMenu() {
    Hensyu = menuBar()->addMenu(tr("編集 (&E)"));
    Hensyu->setObjectName(QStringLiteral("Hensyu"));

    // The undo and redo items follow the stack as the actions of
    // QUndoStack::createUndoAction would, but name the step in a text of
    // their own: Qt puts the step's name after the prefix and a space,
    // which reads well in English ("Undo Invert") but leaves no room for
    // the access key that ends a Japanese item. They also end a stroke or
    // a run of typing still going on before the stack moves.
    Modosu = Hensyu->addAction(tr("元に戻す (&U)"));
    Modosu->setObjectName(QStringLiteral("Modosu"));
    Modosu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Modosu->setEnabled(false);
    connect(Modosu, &QAction::triggered, this, &Form1::Modosu_Click);
    connect(&document_->Steps(), &QUndoStack::canUndoChanged, Modosu, &QAction::setEnabled);
    connect(&document_->Steps(), &QUndoStack::undoTextChanged, this, [this](const QString& step) {
        Modosu->setText(step.isEmpty() ? tr("元に戻す (&U)") : tr("元に戻す: %1 (&U)").arg(step));
    });
    Yarinaosu = Hensyu->addAction(tr("やり直し (&R)"));
    Yarinaosu->setObjectName(QStringLiteral("Yarinaosu"));
    Yarinaosu->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    Yarinaosu->setEnabled(false);
    connect(Yarinaosu, &QAction::triggered, this, &Form1::Yarinaosu_Click);
    connect(&document_->Steps(), &QUndoStack::canRedoChanged, Yarinaosu, &QAction::setEnabled);
    connect(&document_->Steps(), &QUndoStack::redoTextChanged, this, [this](const QString& step) {
        Yarinaosu->setText(step.isEmpty() ? tr("やり直し (&R)")
                                          : tr("やり直し: %1 (&R)").arg(step));
    });

    // The picture tools: each is one step and sends the picture once when
    // the bitmap frame sends at once.
    Hensyu->addSeparator()->setObjectName(QStringLiteral("HS1"));
    Kuria = Hensyu->addAction(tr("クリア (&C)"));
    Kuria->setObjectName(QStringLiteral("Kuria"));
    connect(Kuria, &QAction::triggered, this, [this] {
        EndEdits();
        Frame1->ClearPicture();
    });
    const auto addTool = [this](const QString& text, const char* name, const QString& step,
                                void (display::Picture::*change)(), QKeySequence key) {
        QAction* action = Hensyu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this,
                [this, step, change] { Transform(step, change); });
        return action;
    };
    Hanten = addTool(tr("反転 (&I)"), "Hanten", tr("反転"), &display::Picture::Invert, {});
    Sayu =
        addTool(tr("左右反転 (&H)"), "Sayu", tr("左右反転"), &display::Picture::FlipLeftRight, {});
    Zyoge =
        addTool(tr("上下反転 (&V)"), "Zyoge", tr("上下反転"), &display::Picture::FlipTopBottom, {});
    Hensyu->addSeparator()->setObjectName(QStringLiteral("HS2"));
    Ue = addTool(tr("上へずらす (&P)"), "Ue", tr("上へずらす"), &display::Picture::ShiftUp,
                 QKeySequence(Qt::CTRL | Qt::Key_Up));
    Sita = addTool(tr("下へずらす (&D)"), "Sita", tr("下へずらす"), &display::Picture::ShiftDown,
                   QKeySequence(Qt::CTRL | Qt::Key_Down));
    Hidari = addTool(tr("左へずらす (&L)"), "Hidari", tr("左へずらす"),
                     &display::Picture::ShiftLeft, QKeySequence(Qt::CTRL | Qt::Key_Left));
    Migi = addTool(tr("右へずらす (&G)"), "Migi", tr("右へずらす"), &display::Picture::ShiftRight,
                   QKeySequence(Qt::CTRL | Qt::Key_Right));
    Hensyu->addSeparator()->setObjectName(QStringLiteral("HS3"));
    Kopi = Hensyu->addAction(tr("画像としてコピー (&O)"));
    Kopi->setObjectName(QStringLiteral("Kopi"));
    connect(Kopi, &QAction::triggered, this, &Form1::Kopi_Click);
    Harituke = Hensyu->addAction(tr("画像を貼り付け (&A)"));
    Harituke->setObjectName(QStringLiteral("Harituke"));
    connect(Harituke, &QAction::triggered, this, &Form1::Harituke_Click);
}

QList<QAction*> Form1::FileItems() const {
    return {Hiraku, Uwagaki, Hozon, Kakidasu, Gazou};
}

// Each item shows its file's whole path, cut in the middle when long (the
// status bar then shows it whole); the submenu is greyed while empty.
void Form1::FillRecentMenu() {
    // The old items go once the event loop is back: one of them may be
    // the one whose choice changed the list.
    for (QAction* old : Saikin->actions()) {
        Saikin->removeAction(old);
        old->deleteLater();
    }
    const QStringList& files = documents_->RecentFiles();
    const QFontMetrics metrics(Saikin->font());
    const int width = metrics.averageCharWidth() * 60;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = QDir::toNativeSeparators(files[i]);
        QString shown = metrics.elidedText(path, Qt::ElideMiddle, width);
        shown.replace(u'&', QStringLiteral("&&"));
        QAction* item = Saikin->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        item->setObjectName(QStringLiteral("Saikin%1").arg(i + 1));
        item->setData(files[i]);
        item->setStatusTip(path);
        const QString file = files[i];
        connect(item, &QAction::triggered, documents_,
                [this, file] { documents_->OpenRecentFile(file); });
    }
    Saikin->menuAction()->setEnabled(!files.isEmpty());
}

void Form1::ShowDocumentTitle() {
    const document::DisplayDocument& document = *document_;
    // The title first: QWidget marks it as modified only where it holds "[*]".
    setWindowTitle(DocumentTitle(document.FilePath()));
    setWindowFilePath(document.FilePath());
    setWindowModified(!document.FilePath().isEmpty() && document.IsChanged());
}

// Under the client area, across the whole window: where messages go on the
// first line, what became of the last send on the two lines under it. A
// text too long for its lines ends in "…" and is whole in the tool tip (and
// in the send log). Hidden, the window is as without it.
void Form1::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    bar->setFont(JapaneseProportionalGothicFont(9));
    auto* lines = new QWidget(bar);
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    StatusDevice = new ElidedLabel(lines);
    StatusDevice->setObjectName(QStringLiteral("StatusDevice"));
    StatusResult = new ElidedLabel(lines);
    StatusResult->setObjectName(QStringLiteral("StatusResult"));
    StatusResult->SetLines(2);
    // The labels take the window's width, whatever their texts ask for.
    for (ElidedLabel* label : {StatusDevice, StatusResult}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(label);
    }
    bar->addWidget(lines, 1);
    statusTimer_ = new QTimer(this);
    statusTimer_->setInterval(kDeviceStatusIntervalMs);
    connect(statusTimer_, &QTimer::timeout, this, &Form1::RefreshDeviceStatus);
}

void Form1::Load() {
    // A setting that is missing or holds no usable number leaves the
    // MIDI Mapper as the device and cents as the tuning unit. A device
    // stored by name is followed by its name.
    SetTuningUnit(settings_.TuningUnit());
    transmitter_.Apply(settings::StoredTransmitterState(settings_));
    Frame1->ForgetLastCell();
    Frame2->SetGuide();
    // The 表示 menu as the user left it; the preview opens with the window.
    Purebyu->setChecked(settings_.PreviewShown());
    Tamotu->setChecked(settings_.KeepDisplay());
    preview_->SetKeptUp(Tamotu->isChecked());
    keepAlive_->SetEnabled(Tamotu->isChecked());
    Sutetasu->setChecked(settings_.StatusBarShown());
    ApplyDisplayFormat(settings_.ChosenDisplayFormat());
    statusBar()->setVisible(Sutetasu->isChecked());
}

display::Picture Form1::Picture() const {
    return Frame1->Picture();
}

void Form1::SetPicture(const display::Picture& picture) {
    document_->SetPicture(picture, tr("画像の読み込み"));
}

display::Letters Form1::Letters() const {
    return Frame2->Letters();
}

void Form1::SetLetters(const display::Letters& letters) {
    document_->SetLetters(letters, tr("文字の読み込み"));
}

QString Form1::HelpFilePath() const {
    return settings_.HelpFile();
}

xg::SendResult Form1::SendMessage(xg::Bytes bytes) {
    return transmitter_.SendBytes(bytes);
}

xg::SendResult Form1::SendLiveMessage(xg::Bytes bytes) {
    return transmitter_.SendBytes(bytes, xg::Replace::SameDisplayKind);
}

void Form1::SetTuningUnit(std::int16_t hzMode) {
    hzMode_ = hzMode;
}

QUndoStack& Form1::UndoStack() const {
    return document_->Steps();
}

display::DisplayFormat Form1::CurrentDisplayFormat() const {
    return document_->Format();
}

void Form1::EndEdits() {
    document_->EndEdits();
}

void Form1::Modosu_Click() {
    EndEdits();
    document_->Steps().undo();
}

void Form1::Yarinaosu_Click() {
    EndEdits();
    document_->Steps().redo();
}

void Form1::Transform(const QString& step, void (display::Picture::*change)()) {
    document_->ChangePicture(
        step, [change](display::Picture& picture) { (picture.*change)(); },
        document::DisplayDocument::Cause::Tool);
}

// Black dots on white, large enough to see and to edit in a paint program;
// pasting it back gives the same picture.
void Form1::Kopi_Click() {
    QGuiApplication::clipboard()->setImage(files::ImageFromPicture(Picture(), kCopiedDotSize));
}

// The image goes the way of an image file read from the File menu, but
// through the road of the picture tools: one step, sent as an edit.
void Form1::Harituke_Click() {
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        QMessageBox::information(this, QString::fromLatin1(program::kName),
                                 tr("クリップボードに画像がありません。"));
        return;
    }
    const display::Picture pasted = files::PictureFromImage(image);
    document_->ChangePicture(
        tr("画像の貼り付け"), [&pasted](display::Picture& picture) { picture = pasted; },
        document::DisplayDocument::Cause::Tool);
}

void Form1::Command1_Click() {
    SendMessage(xg::XgSystemOn());
}

void Form1::Command3_Click() {
    SendMessage(xg::GmSystemOn());
}

void Form1::End_Click() {
    close();
}

// Each dialog is made anew when opened and discarded when closed; the
// main window waits while it is open.
void Form1::Ongen_Click() {
    {
        Form2 dialog(transmitter_, settings_, this);
        dialog.exec();
    }
    RefreshDeviceStatus();
}

// After the dialog, by OK or by cancel, the tuning display shows the unit
// now in force (and sends again when the tab sends at once).
void Form1::Hikei_Click() {
    {
        Form3 dialog(
            settings_,
            [this](std::int16_t unit) {
                SetTuningUnit(unit);
                if (Master) {
                    Master->ApplyTuningUnit();
                }
            },
            this);
        dialog.exec();
    }
    // A tab not made yet shows the unit in force when it is.
    if (Master) {
        Master->MTun1_Change();
    }
}

void Form1::Vazyon_Click() {
    Form4 dialog(this);
    dialog.exec();
}

void Form1::Help_Click() {
    if (!help_) {
        help_ = new HelpWindow(HelpFilePath(), this);
    }
    help_->ShowHelp();
}

void Form1::Purebyu_Click(bool checked) {
    if (checked) {
        preview_->ShowPreview();
    } else {
        preview_->hide();
    }
    StorePreviewShown();
}

void Form1::PreviewClosed() {
    Purebyu->setChecked(false);
    StorePreviewShown();
}

// Ticking it sends the last display message again at once (when one went
// out), so that a picture the module has dropped comes back.
void Form1::Tamotu_Click(bool checked) {
    StoreKeepDisplay();
    preview_->SetKeptUp(checked);
    keepAlive_->SetEnabled(checked);
}

// Only the item changes; Data.ini keeps the user's choice.
void Form1::KeepAliveStopped() {
    Tamotu->setChecked(false);
    preview_->SetKeptUp(false);
}

void Form1::StorePreviewShown() {
    if (!settings_.SetPreviewShown(Purebyu->isChecked())) {
        program::WriteDiagnostic(settings_.WriteFailureText());
    }
}

void Form1::StoreKeepDisplay() {
    if (!settings_.SetKeepDisplay(Tamotu->isChecked())) {
        program::WriteDiagnostic(settings_.WriteFailureText());
    }
}

void Form1::Sutetasu_Click(bool checked) {
    statusBar()->setVisible(checked);
    (void)settings_.SetStatusBarShown(checked); // a failure shows in the status bar
}

void Form1::Keisiki_Click(display::DisplayFormat format) {
    if (format == document_->Format()) {
        return;
    }
    ApplyDisplayFormat(format);
    (void)settings_.SetChosenDisplayFormat(format); // a failure shows in the status bar
}

void Form1::ApplyDisplayFormat(display::DisplayFormat format) {
    document_->SetFormat(format);
    (format == display::DisplayFormat::Gs ? KeisikiGs : KeisikiXg)->setChecked(true);
}

void Form1::Rogu_Click() {
    if (!logWindow_) {
        logWindow_ = new SendLogWindow(
            *logModel_,
            [this](QWidget* parent, const std::vector<xg::Bytes>& messages) {
                documents_->SaveMessages(parent, messages);
            },
            this);
        logWindow_->setObjectName(QStringLiteral("SendLogWindow"));
    }
    sideWindows_->Place(*logWindow_, SideWindowPlaces::SideWindow::SendLog);
    logWindow_->ShowLog();
}

void Form1::Anime_Click() {
    ShowAnimationWindow();
}

void Form1::ShowAnimationWindow(const QString& note) {
    if (!animationWindow_) {
        animationWindow_ = new AnimationWindow(*document_, transmitter_, this);
        // The File menu's and the Edit menu's keys work there too, and a
        // file dropped on it opens.
        animationWindow_->addActions(FileItems());
        animationWindow_->addActions({Modosu, Yarinaosu});
        documents_->WatchWindow(*this, FileItems());
    }
    animationWindow_->ShowNote(note);
    sideWindows_->Place(*animationWindow_, SideWindowPlaces::SideWindow::Animation);
    animationWindow_->ShowWindow();
}

void Form1::Observe(const xg::SendEvent& event) {
    logModel_->Record(event, DeviceLabel(event.device));
    if (event.state == xg::SendEvent::State::Replaced) {
        // The newer message tells its own result.
        return;
    }
    const bool failed = event.state == xg::SendEvent::State::Failed;
    if (event.state == xg::SendEvent::State::Sent) {
        // The echo only ever shows what went out.
        Text1->setPlainText(xg::EchoText(event.bytes));
    }
    if (failed && event.failure) {
        program::WriteDiagnostic(xg::DiagnosticText(*event.failure));
    }
    ShowResult(xg::ResultText(event), failed || event.reachedNobody);
    // A play whose messages go nowhere stops, and says so.
    if (failed && event.failure && animationWindow_) {
        if (const std::optional<QString> stopped =
                animationWindow_->StopPlayingOnFailure(xg::ReasonText(*event.failure))) {
            ShowResult(*stopped, true);
        }
    }
    // A send that learnt otherwise than the status bar says asks again.
    if (event.state != xg::SendEvent::State::Waiting && event.device == transmitter_.Device() &&
        xg::DeviceStatusWarns(deviceStatus_) != (failed || event.reachedNobody)) {
        RefreshDeviceStatus();
    }
}

QString Form1::DeviceLabel(const xg::DeviceChoice& device) const {
    if (device.IsNamed()) {
        return device.Name();
    }
    if (device.Number() == xg::kMidiMapper) {
        return QLatin1String(xg::kMapperPortName);
    }
    if (device == deviceStatus_.device && deviceStatus_.listedName) {
        return QStringLiteral("%1: %2").arg(device.Number()).arg(*deviceStatus_.listedName);
    }
    return QString::number(device.Number());
}

void Form1::ShowResult(const QString& text, bool warns) {
    StatusResult->SetFullText(text);
    StatusResult->setStyleSheet(warns ? QStringLiteral("color: #b00000;") : QString());
}

void Form1::ShowStatusText(const QString& text) {
    ShowResult(text, false);
}

void Form1::RefreshDeviceStatus() {
    // Asked again when the look has ended.
    if (!transmitter_.Port().Settled()) {
        return;
    }
    ShowDeviceStatus(xg::QueryDeviceStatus(transmitter_.Port(), transmitter_.Device()));
}

void Form1::ShowDeviceStatus(const xg::DeviceStatus& status) {
    deviceStatus_ = status;
    const QString text = xg::DeviceStatusText(status);
    StatusDevice->SetFullText(text);
    StatusDevice->setStyleSheet(xg::DeviceStatusWarns(status) ? QStringLiteral("color: #b00000;")
                                                              : QString());
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        if (Purebyu->isChecked()) {
            preview_->ShowPreview();
        }
        // The MIDI system is asked once the window is up.
        QTimer::singleShot(0, this, &Form1::RefreshDeviceStatus);
        statusTimer_->start();
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    // Unsaved changes are asked about first; a cancel, or a save that did
    // not happen, keeps the window and the work.
    if (!documents_->MayDiscardChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its main window, whatever else is open.
    QCoreApplication::quit();
}

} // namespace ui
