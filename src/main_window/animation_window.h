// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation_edit.h"

#include <QListWidget>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace display {
class AnimationPlayer;
}
namespace document {
class DisplayDocument;
}
namespace xg {
class Transmitter;
}

namespace ui {

// The strip of frames: a small picture of each with its number and
// duration. Frames are dragged to another place in it; the drop only tells
// where (the document moves them, and the strip is drawn anew).
class FrameStrip : public QListWidget {
public:
    explicit FrameStrip(QWidget* parent);

    // Told of a drop of frames of this strip: the place they go before.
    void SetDropSink(std::function<void(int before)> sink) { dropSink_ = std::move(sink); }
    // The place a drop at `point` (in the viewport) puts frames before:
    // before the frame under it when on its left half, after it on its
    // right half, after the last frame beyond them.
    int DropPlace(QPoint point) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void(int)> dropSink_;
};

// The Animation window, a window of its own over `parent` and not modal: the
// strip of frames and the buttons for the frame steps, the duration of the
// selected frames, Play, Stop and Loop, and a line of notes (a step
// refused, why the animation cannot be played, what opening a file found).
// A note about frames (a step refused, a frame that cannot be played)
// goes when other frames are selected, or when its cause is gone after
// a change of the frames or of the duration in the box.
// Selecting a frame puts it into the main window's dot editor and letter
// box. Every change of the frames, also a change of a picture or letters
// in the editors, stops playing.
class AnimationWindow : public QWidget {
    Q_OBJECT

public:
    // document: the frames shown and edited, and the format they are played
    // in; transmitter: where playing sends.
    AnimationWindow(document::DisplayDocument& document, xg::Transmitter& transmitter,
                    QWidget* parent);
    ~AnimationWindow() override;

    // Shows the window and brings it to the front.
    void ShowWindow();
    // Shows the note (empty: none), one about no frame: it stays until
    // another comes.
    void ShowNote(const QString& note);
    QString NoteText() const;

    // A send failed: while playing, playing stops and the note says why.
    // The text of the note, or nothing when nothing was playing.
    std::optional<QString> StopPlayingOnFailure(const QString& reason);

    display::AnimationPlayer& Player() const { return *player_; }
    // The frame the strip shows as being played; none while not playing.
    std::optional<int> PlayedFrame() const { return played_; }

    // Controls, named as the tests know them.
    FrameStrip* Frames;         // the strip
    QPushButton* AddFrame;      // "追加 (&N)": a copy of the current frame after it
    QPushButton* CopyFrames;    // "複製 (&U)": copies of the selected frames
    QPushButton* DeleteFrames;  // "削除 (&D)"
    QPushButton* EarlierFrames; // "前へ (&B)"
    QPushButton* LaterFrames;   // "後へ (&F)"
    QPushButton* ClearLetters;  // "文字を消す (&C)": the current frame gets no letters
    QSpinBox* Duration;         // "長さ (&L)", in milliseconds
    QPushButton* SetDuration;   // "長さを設定 (&T)": for the selected frames
    QPushButton* Play;          // "再生 (&P)"
    QPushButton* Stop;          // "停止 (&S)"
    QCheckBox* Loop;            // "繰り返し (&R)"
    QLabel* Note;               // refusals and notes

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Draws the strip anew from the document, with its selection.
    void Refresh();
    // Draws one frame's picture again.
    void RefreshFrame(int frame);
    void StripSelectionChanged();
    // A step of the frames as the buttons make it: from the frames, those
    // selected and the current one, as they are when it is made.
    using Step = std::function<display::FrameEdit(
        const display::Animation&, const display::FrameSelection& selection, int current)>;
    // Makes a step of the frames; a refusal goes into the note, as a note
    // about the frames selected that holds while the same step would still
    // be refused.
    void Run(const QString& name, Step step);
    // Shows a note about `frames` that holds while `holds` says so.
    void ShowFrameNote(const QString& note, display::FrameSelection frames,
                       std::function<bool()> holds);
    // Takes away a note about frames whose frames are no longer the ones
    // selected, or whose cause is gone.
    void CheckFrameNote();
    void Play_Click();
    void Stop_Click();
    void FrameStarted(int frame);
    void PlayingEnded();
    void ShowPlayedFrame(std::optional<int> frame);
    void ShowPlaying();

    document::DisplayDocument& document_;
    display::AnimationPlayer* player_ = nullptr;
    std::optional<int> played_;
    // While the strip is drawn anew, its selection is not the user's.
    bool refreshing_ = false;
    // The note shown when it is about frames: the frames it is about, the
    // selection when it was shown, and whether its cause is still there.
    struct FrameNote {
        display::FrameSelection frames;
        display::FrameSelection selectedThen;
        std::function<bool()> holds;
    };
    std::optional<FrameNote> frameNote_;
};

} // namespace ui
