// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/animation_window.h"

#include "display/animation_player.h"
#include "document/display_document.h"
#include "files/image_import.h"
#include "widgets/fonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace ui {

namespace {

// Pixels a dot takes in the strip's small pictures.
constexpr int kStripDotSize = 3;
// The side, in pixels, of the square each frame's picture gets in the strip: kColumns dots of
// kStripDotSize pixels.
constexpr int kStripPicture = display::kColumns * kStripDotSize;
// The room a frame takes in the strip, around its picture and two lines.
constexpr int kCellWidth = kStripPicture + 28;

// The background of the frame being played.
const QColor kPlayedColour(255, 214, 102);

// What Qt puts on a drag of items within a view.
const QString kItemsFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

// The picture as the dot editor shows it, in a grey frame that sets it off
// from the strip's white.
QIcon FrameIcon(const display::Frame& frame) {
    // Two pixels more each way make a one-pixel grey border; the picture is drawn at (1, 1) inside
    // it.
    QPixmap pixmap(kStripPicture + 2, kStripPicture + 2);
    pixmap.fill(Qt::gray);
    {
        // The painter is scoped so it ends before the pixmap is handed to the icon.
        QPainter painter(&pixmap);
        painter.drawImage(1, 1, files::ImageFromPicture(frame.picture, kStripDotSize));
    }
    QIcon icon;
    // The same picture when selected: the selection shows around it.
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

// Frames are numbered from 1: index 0 lasting 500 ms reads "1" over "500 ms".
QString FrameText(int frame, const display::Frame& shown) {
    return AnimationWindow::tr("%1\n%2 ms").arg(frame + 1).arg(shown.duration.count());
}

} // namespace

FrameStrip::FrameStrip(QWidget* parent) : QListWidget(parent) {
    // One row, left to right, never wrapping; the strip scrolls sideways.
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setResizeMode(QListView::Adjust);
    setIconSize(QSize(kStripPicture + 2, kStripPicture + 2));
    // Each cell's height holds the picture, two lines of text (number and duration) and 16 pixels
    // of room.
    setGridSize(QSize(kCellWidth, kStripPicture + fontMetrics().height() * 2 + 16));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed to one cell row plus the always-shown scroll bar and the frame on both sides, so the
    // strip never grows taller with the window.
    setFixedHeight(gridSize().height() + horizontalScrollBar()->sizeHint().height() +
                   frameWidth() * 2 + 4);
    // Items stand in order; a drag only says where the frames go.
    setMovement(QListView::Static);
    setDragEnabled(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

// Gives the index before which dropped frames go. The left half of a frame's cell means before it,
// the right half after it, so dropping on the right half of row 2 gives 3. Off every cell, a point
// left of the first frame gives 0 and any other gives count(), which is 0 for an empty strip.
int FrameStrip::DropPlace(QPoint point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        // Beyond the frames: after the last one, or before the first.
        if (count() > 0 && point.x() < visualItemRect(item(0)).left()) {
            return 0;
        }
        return count();
    }
    const QRect place = visualRect(index);
    return point.x() < place.center().x() ? index.row() : index.row() + 1;
}

// Only a drag of the strip's own items is taken; anything else, such as a file, is refused here,
// on entering as on moving.
void FrameStrip::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kItemsFormat)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FrameStrip::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kItemsFormat)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FrameStrip::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(kItemsFormat)) {
        event->ignore();
        return;
    }
    // The items stay where they are: the document moves the frames. A move
    // that Qt carried out itself would take the dragged items away.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // A drop with no sink set is accepted and changes nothing.
    if (dropSink_) {
        dropSink_(DropPlace(event->position().toPoint()));
    }
}

// Builds the widgets, ties each editing button to Run with the step it makes, and ties the
// document's signals to Refresh and RefreshFrame. The closing Refresh and ShowPlaying make the
// strip, the duration box and the Play and Stop buttons match the document from the start.
AnimationWindow::AnimationWindow(document::DisplayDocument& document, xg::Transmitter& transmitter,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document) {
    setObjectName(QStringLiteral("AnimationWindow"));
    setWindowTitle(tr("アニメーション"));
    setFont(JapaneseProportionalGothicFont(9));

    Frames = new FrameStrip(this);
    Frames->setObjectName(QStringLiteral("Frames"));
    Frames->setToolTip(tr("コマを選ぶと、メインウインドウで絵と文字を編集できます。"
                          "ドラッグでコマの順を変えられます。"));
    // Every button gets an object name, by which it can be found with findChild.
    const auto button = [this](const QString& text, const char* name) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    AddFrame = button(tr("追加 (&N)"), "AddFrame");
    AddFrame->setToolTip(tr("今のコマの写しを、そのすぐ後ろに加えます。"));
    CopyFrames = button(tr("複製 (&U)"), "CopyFrames");
    CopyFrames->setToolTip(tr("選んだコマの写しを、その後ろに加えます。"));
    DeleteFrames = button(tr("削除 (&D)"), "DeleteFrames");
    EarlierFrames = button(tr("前へ (&B)"), "EarlierFrames");
    LaterFrames = button(tr("後へ (&F)"), "LaterFrames");
    ClearLetters = button(tr("文字を消す (&C)"), "ClearLetters");
    ClearLetters->setToolTip(tr("今のコマを文字のないコマにします。"));

    auto* durationLabel = new QLabel(tr("長さ (&L):"), this);
    Duration = new QSpinBox(this);
    Duration->setObjectName(QStringLiteral("Duration"));
    // A duration too short is taken by the box and refused by the step,
    // with a note, as one too short for its frame's messages is: the box
    // would otherwise put its last value back without a word.
    Duration->setRange(0, static_cast<int>(display::kLongestFrame.count()));
    Duration->setSuffix(tr(" ms"));
    Duration->setSingleStep(10);
    Duration->setValue(static_cast<int>(display::kDefaultFrameDuration.count()));
    Duration->setToolTip(tr("コマを見せる時間 (20 から 60000 ミリ秒)"));
    durationLabel->setBuddy(Duration);
    SetDuration = button(tr("長さを設定 (&T)"), "SetDuration");
    SetDuration->setToolTip(tr("選んだコマすべてをこの長さにします。"));

    Play = button(tr("再生 (&P)"), "Play");
    Play->setToolTip(tr("コマをそれぞれの時間に音源へ送ります。"));
    Stop = button(tr("停止 (&S)"), "Stop");
    Loop = new QCheckBox(tr("繰り返し (&R)"), this);
    Loop->setObjectName(QStringLiteral("Loop"));

    Note = new QLabel(this);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setWordWrap(true);
    Note->setTextFormat(Qt::PlainText);
    Note->setMinimumHeight(fontMetrics().height() * 3);
    Note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* steps = new QHBoxLayout;
    for (QPushButton* each :
         {AddFrame, CopyFrames, DeleteFrames, EarlierFrames, LaterFrames, ClearLetters}) {
        steps->addWidget(each);
    }
    steps->addStretch();
    auto* timing = new QHBoxLayout;
    timing->addWidget(durationLabel);
    timing->addWidget(Duration);
    timing->addWidget(SetDuration);
    timing->addStretch();
    timing->addWidget(Play);
    timing->addWidget(Stop);
    timing->addWidget(Loop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frames);
    layout->addLayout(steps);
    layout->addLayout(timing);
    layout->addWidget(Note);
    // At least eight cells wide, whatever the layout asks for.
    resize(std::max(sizeHint().width(), kCellWidth * 8), sizeHint().height());

    player_ = new display::AnimationPlayer(transmitter, this);
    connect(player_, &display::AnimationPlayer::FrameStarted, this,
            [this](int frame, int) { FrameStarted(frame); });
    connect(player_, &display::AnimationPlayer::Finished, this, &AnimationWindow::PlayingEnded);

    // A drop moves the selected frames to stand before the index DropPlace gave.
    Frames->SetDropSink([this](int before) {
        Run(tr("コマの移動"),
            [before](const display::Animation& animation, const display::FrameSelection& selection,
                     int) { return display::MoveFramesTo(animation, selection, before); });
    });
    // Both a new selection and a new current row go to the document through StripSelectionChanged.
    connect(Frames, &QListWidget::itemSelectionChanged, this,
            &AnimationWindow::StripSelectionChanged);
    connect(Frames, &QListWidget::currentRowChanged, this, &AnimationWindow::StripSelectionChanged);
    connect(AddFrame, &QPushButton::clicked, this, [this] {
        Run(tr("コマの追加"),
            [](const display::Animation& animation, const display::FrameSelection&, int current) {
                return display::AddFrameAfter(animation, current);
            });
    });
    connect(CopyFrames, &QPushButton::clicked, this, [this] {
        Run(tr("コマの複製"),
            [](const display::Animation& animation, const display::FrameSelection& selection, int) {
                return display::DuplicateFrames(animation, selection);
            });
    });
    connect(DeleteFrames, &QPushButton::clicked, this, [this] {
        Run(tr("コマの削除"),
            [](const display::Animation& animation, const display::FrameSelection& selection, int) {
                return display::DeleteFrames(animation, selection);
            });
    });
    connect(EarlierFrames, &QPushButton::clicked, this, [this] {
        Run(tr("コマを前へ"),
            [](const display::Animation& animation, const display::FrameSelection& selection, int) {
                return display::MoveFramesEarlier(animation, selection);
            });
    });
    connect(LaterFrames, &QPushButton::clicked, this, [this] {
        Run(tr("コマを後へ"),
            [](const display::Animation& animation, const display::FrameSelection& selection, int) {
                return display::MoveFramesLater(animation, selection);
            });
    });
    connect(ClearLetters, &QPushButton::clicked, this, [this] {
        Run(tr("コマの文字を消す"),
            [](const display::Animation& animation, const display::FrameSelection&, int current) {
                return display::SetFrameLetters(animation, current, std::nullopt);
            });
    });
    // The duration is the one in the box when the step is made: a note
    // refusing it goes once the box holds one that would be taken.
    const auto setDuration = [this] {
        Run(tr("コマの長さ"), [this](const display::Animation& animation,
                                     const display::FrameSelection& selection, int) {
            return display::SetFramesDuration(animation, selection,
                                              std::chrono::milliseconds(Duration->value()));
        });
    };
    connect(SetDuration, &QPushButton::clicked, this, setDuration);
    connect(Duration, &QSpinBox::editingFinished, this, [this, setDuration] {
        // Enter in the box sets it; leaving the box does not.
        if (Duration->hasFocus()) {
            setDuration();
        }
    });
    // Typing a duration rechecks a note about it. This is skipped while Refresh sets the box, as
    // Refresh checks the note itself at its end.
    connect(Duration, &QSpinBox::valueChanged, this, [this] {
        if (!refreshing_) {
            CheckFrameNote();
        }
    });
    connect(Play, &QPushButton::clicked, this, &AnimationWindow::Play_Click);
    connect(Stop, &QPushButton::clicked, this, &AnimationWindow::Stop_Click);
    // Tied to the player directly, so ticking it while playing reaches the player too.
    connect(Loop, &QCheckBox::toggled, player_, &display::AnimationPlayer::SetLoop);

    // A change of the whole document redraws the strip; a change of one frame redraws only that
    // frame's picture.
    connect(&document_, &document::DisplayDocument::Changed, this, &AnimationWindow::Refresh);
    connect(&document_, &document::DisplayDocument::FrameChanged, this,
            &AnimationWindow::RefreshFrame);
    // Playing goes on from a copy of the frames: a change of them ends it.
    connect(&document_, &document::DisplayDocument::Edited, this, [this] {
        if (player_->IsPlaying()) {
            Stop_Click();
        }
    });
    Refresh();
    ShowPlaying();
}

AnimationWindow::~AnimationWindow() {
    player_->Stop();
    // Closing the window takes the focus from the duration box, which
    // finishes its editing; what answers that is this window's, already
    // gone by the time QWidget's destructor closes it.
    Duration->disconnect(this);
}

// Shown, brought to the front and given the focus, also when already open.
void AnimationWindow::ShowWindow() {
    show();
    raise();
    activateWindow();
}

// A plain note, tied to no frames: it stays until something replaces it, and an empty one clears
// the box.
void AnimationWindow::ShowNote(const QString& note) {
    frameNote_.reset();
    Note->setText(note);
}

// A note about `frames` that lasts only while the selection is the one at this moment or is
// `frames`, and while `holds` returns true; CheckFrameNote tests both.
void AnimationWindow::ShowFrameNote(const QString& note, display::FrameSelection frames,
                                    std::function<bool()> holds) {
    Note->setText(note);
    frameNote_ = FrameNote{std::move(frames), document_.Selection(), std::move(holds)};
}

void AnimationWindow::CheckFrameNote() {
    if (!frameNote_) {
        return;
    }
    const display::FrameSelection& selected = document_.Selection();
    // Either selection keeps the note: the one the note was made at, or the frames it is about, as
    // when the user selects the frame the note names.
    const bool sameFrames = selected == frameNote_->selectedThen || selected == frameNote_->frames;
    if (!sameFrames || !frameNote_->holds()) {
        ShowNote({});
    }
}

QString AnimationWindow::NoteText() const {
    return Note->text();
}

void AnimationWindow::closeEvent(QCloseEvent* event) {
    // Closed, the window plays nothing.
    if (player_->IsPlaying()) {
        Stop_Click();
    }
    QWidget::closeEvent(event);
}

// Redraws the strip from the document, reusing its items: extra ones are deleted and missing ones
// added before every icon and text is set again. refreshing_ stays true throughout, so neither the
// selection signals this raises nor the duration set here touch the document or the note.
void AnimationWindow::Refresh() {
    refreshing_ = true;
    const display::Animation& animation = document_.Animation();
    const int count = static_cast<int>(animation.frames.size());
    while (Frames->count() > count) {
        delete Frames->takeItem(Frames->count() - 1);
    }
    while (Frames->count() < count) {
        auto* item = new QListWidgetItem(Frames);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    for (int frame = 0; frame < count; ++frame) {
        QListWidgetItem* item = Frames->item(frame);
        const display::Frame& shown = animation.frames[static_cast<std::size_t>(frame)];
        item->setIcon(FrameIcon(shown));
        item->setText(FrameText(frame, shown));
    }
    // NoUpdate moves the current row without selecting it; the selection is then set from the
    // document's own.
    Frames->setCurrentRow(document_.Current(), QItemSelectionModel::NoUpdate);
    Frames->clearSelection();
    for (int frame : document_.Selection()) {
        Frames->item(frame)->setSelected(true);
    }
    Frames->scrollToItem(Frames->item(document_.Current()));
    // Needs the document's current frame to be one of its frames; at() throws otherwise.
    const display::Frame& current =
        animation.frames.at(static_cast<std::size_t>(document_.Current()));
    Duration->setValue(static_cast<int>(current.duration.count()));
    // New items have no background, so the played frame's colour is put back.
    ShowPlayedFrame(played_);
    refreshing_ = false;
    CheckFrameNote();
}

void AnimationWindow::RefreshFrame(int frame) {
    // Only the picture changes: the frame's number and duration stay as Refresh wrote them. A
    // frame with no item is passed over.
    if (QListWidgetItem* item = Frames->item(frame)) {
        item->setIcon(FrameIcon(document_.Animation().frames.at(static_cast<std::size_t>(frame))));
    }
    CheckFrameNote();
}

// Tells the document what the user chose in the strip, with the rows in the order selectedItems
// gives them and the current row. Nothing is sent while Refresh is setting them from the document.
void AnimationWindow::StripSelectionChanged() {
    if (refreshing_) {
        return;
    }
    display::FrameSelection selection;
    for (const QListWidgetItem* item : Frames->selectedItems()) {
        selection.push_back(Frames->row(item));
    }
    document_.Select(std::move(selection), Frames->currentRow());
}

// Runs one step on the document's animation with the selection and current frame taken before the
// edit, so the step sees them as they were when asked. Edit gives an empty text when the step was
// made. Otherwise its refusal is shown as a note on the selected frames; the note lasts while the
// same step, run again on the document as it then is, gives the same refusal.
void AnimationWindow::Run(const QString& name, Step step) {
    const display::FrameSelection selection = document_.Selection();
    const int current = document_.Current();
    const QString refusal = document_.Edit(name, [&](const display::Animation& animation) {
        return step(animation, selection, current);
    });
    if (refusal.isEmpty()) {
        ShowNote({});
        return;
    }
    // The step is moved into the test, which keeps it for the note's life.
    ShowFrameNote(refusal, selection, [this, step = std::move(step), refusal] {
        return step(document_.Animation(), document_.Selection(), document_.Current()).refusal ==
               refusal;
    });
}

// Plays the document's frames in its format, with the Loop box's state set first. When the player
// refuses, the note tells the animation's problem about the frame that cannot be played, or about
// none when no one frame is named. It lasts while the document still has that same problem.
void AnimationWindow::Play_Click() {
    const display::Animation& animation = document_.Animation();
    player_->SetLoop(Loop->isChecked());
    const display::DisplayFormat format = document_.Format();
    if (!player_->Play(animation, 1, format)) {
        // About the frame that cannot be played, while it cannot.
        const QString problem = display::AnimationProblem(animation, format).value_or(QString());
        const std::optional<int> frame = display::UnplayableFrame(animation, format);
        ShowFrameNote(problem, frame ? display::FrameSelection{*frame} : display::FrameSelection{},
                      [this, problem] {
                          return display::AnimationProblem(document_.Animation(),
                                                           document_.Format()) == problem;
                      });
        return;
    }
    ShowNote({});
    ShowPlaying();
}

void AnimationWindow::Stop_Click() {
    // What went out last stays up while the main window keeps the display
    // up ("表示を保つ"): the keep-alive saw it go.
    player_->Stop();
    PlayingEnded();
}

// Stops a play with `reason` and tells it in the note. Returns that note, or nothing when nothing
// was playing.
std::optional<QString> AnimationWindow::StopPlayingOnFailure(const QString& reason) {
    if (!player_->IsPlaying()) {
        return std::nullopt;
    }
    // Nothing more is handed over: a play that reaches nobody would only
    // fill the log with failures.
    Stop_Click();
    const QString note = tr("再生を止めました: %1").arg(reason);
    ShowNote(note);
    return note;
}

void AnimationWindow::FrameStarted(int frame) {
    ShowPlayedFrame(frame);
}

// Ends the play's display: no frame is marked, and Play is enabled again.
void AnimationWindow::PlayingEnded() {
    ShowPlayedFrame(std::nullopt);
    ShowPlaying();
}

// Colours the frame being played and scrolls to it, taking the colour from the one before. The
// same frame again keeps its colour, and no frame clears it.
void AnimationWindow::ShowPlayedFrame(std::optional<int> frame) {
    if (played_ && played_ != frame) {
        if (QListWidgetItem* item = Frames->item(*played_)) {
            item->setBackground(QBrush());
        }
    }
    played_ = frame;
    if (played_) {
        if (QListWidgetItem* item = Frames->item(*played_)) {
            item->setBackground(kPlayedColour);
            Frames->scrollToItem(item);
        }
    }
}

// Play is enabled only while stopped, Stop only while playing.
void AnimationWindow::ShowPlaying() {
    const bool playing = player_->IsPlaying();
    Play->setEnabled(!playing);
    Stop->setEnabled(playing);
}

} // namespace ui
