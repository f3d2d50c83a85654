// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/animation_edit.h"
#include "display/display_format.h"
#include "document/frame_keeper.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <vector>

namespace document {

// The display tab's document: the frames of the animation, the frames
// selected in the strip and the one the dot editor and the letter box
// show (the current frame), the format its display messages take, the
// file it was last opened from or saved to, and the Edit menu's undo
// stack of its steps.
//
// The editors hold the current frame's picture and letters; whatever
// changes them changes that frame (EditorChanged). Every change of the
// frames themselves is one step of the undo stack, and undoing it brings
// back the selection it was made with.
//
// The stack tells whether anything changed, the way a text editor keeps
// its text: opening or saving marks the step it stands at as clean, and
// undoing back to that step leaves nothing to save.
//
// It starts as one empty frame, kDefaultFrameDuration long, without letters:
// with one frame the document is the one picture of old.
class DisplayDocument : public QObject, public FrameKeeper {
    Q_OBJECT

public:
    // How many steps the Edit menu can undo.
    static constexpr int kUndoLimit = 200;

    // What the editors are told and asked.
    struct Editors {
        // Ends a stroke or a run of typing still going on, so that it is a
        // step of the frame it was made on.
        std::function<void()> endEdits;
        // Puts a frame's picture and letters (none: an empty box) into the
        // editors, as no step.
        std::function<void(const display::Frame&)> show;
    };

    // Everything a step of the frames changes.
    struct State {
        display::Animation animation;
        // A key for each frame, in the order of the frames.
        std::vector<int> keys;
        display::FrameSelection selection;
        int current = 0;

        bool operator==(const State&) const = default;
    };

    explicit DisplayDocument(QObject* parent = nullptr);

    // The editors that show the current frame; none (the start) makes
    // showing a frame change only the document.
    void SetEditors(Editors editors) { editors_ = std::move(editors); }
    // Ends a stroke or a run of typing still going on in the editors, so
    // that an undo, a tool or a save comes after it.
    void EndEdits();

    // The steps of the picture, the letters and the frames that the Edit
    // menu undoes and redoes.
    QUndoStack& Steps() { return steps_; }

    const display::Animation& Animation() const { return state_.animation; }
    const display::FrameSelection& Selection() const { return state_.selection; }
    int Current() const { return state_.current; }
    const State& Now() const { return state_; }

    // The format of the display messages the frames send and the files
    // keep; XG until set. Changing it is no step and no change to save.
    display::DisplayFormat Format() const { return format_; }
    void SetFormat(display::DisplayFormat format);

    // The file the document was last opened from or saved to; empty while
    // it has none.
    const QString& FilePath() const { return path_; }
    // Changed since it was last opened or saved; one without a file, since
    // the program started.
    bool IsChanged() const;
    // The document is now the file at `path` as it stands: it has just been
    // opened from there or saved there.
    void SetFile(const QString& path);

    // The editors show this picture and these letters now (an empty text
    // is no letters): they become the current frame's.
    void EditorChanged(const display::Picture& picture, const display::Letters& letters);

    // The user picked frames in the strip; `current` goes into the editors.
    // No step. Frames that are not there are left out; nothing selected
    // keeps the selection as it was.
    void Select(display::FrameSelection selection, int current);

    // Makes a step of the frames, named `step`, from what `edit` makes of
    // them. Nothing changes when it refuses; the refusal is returned
    // (empty when done).
    QString Edit(const QString& step,
                 const std::function<display::FrameEdit(const display::Animation&)>& edit);
    // Puts another animation in place of the frames (a file opened), as
    // one step named `step`; its first frame is selected. Empty letters
    // become none, as the letter box shows them. An animation without
    // frames changes nothing.
    void Replace(const display::Animation& animation, const QString& step);

    // Puts a state back (an undo or a redo of a step of the frames).
    void Restore(const State& state);

    int CurrentFrameKey() const override;
    void ShowFrameKey(int key) override;

signals:
    // The frames, their order or the selection changed: the strip is
    // drawn anew.
    void Changed();
    // Only the picture or the letters of this frame changed.
    void FrameChanged(int frame);
    // The frames are different (a step, an undo, an edit in the editors);
    // not told for a change of the selection alone.
    void Edited();
    // The display format is different.
    void FormatChanged(display::DisplayFormat format);
    // The file or whether the document changed is different now.
    void StateChanged();

private:
    // The frame the current one becomes after a step: the one the editors
    // showed when it is still selected, else the first selected.
    static int CurrentAfter(const State& before, const State& after);
    void ShowCurrent();

    QUndoStack steps_;
    Editors editors_;
    State state_;
    display::DisplayFormat format_ = display::DisplayFormat::Xg;
    QString path_;
    int nextKey_ = 1;
    // While the editors are being filled with a frame.
    bool showing_ = false;
};

} // namespace document
