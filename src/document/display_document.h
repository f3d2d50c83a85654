// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/animation_edit.h"
#include "display/display_format.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <vector>

namespace document {

// Where two texts differ: from `start`, `removed` characters of the first
// became `inserted` characters of the second. Where the same character
// repeats, the change is taken as far right as it can go.
struct TextChange {
    qsizetype start = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
};
TextChange Difference(const QString& from, const QString& to);

// The display tab's document: the frames of the animation, the frames
// selected in the strip and the one the dot editor and the letter box
// show (the current frame), the format its display messages take, the
// file it was last opened from or saved to, and the Edit menu's undo
// stack of its steps.
//
// The dot editor and the letter box are views of the current frame: they
// show its picture and letters, and hand their edits to the document,
// whose steps go on the undo stack. A step of the picture or the letters
// belongs to the frame it was made on: undone or redone after another
// frame was selected, it first makes its own frame current again. Every
// change of the frames themselves is one step too, and undoing it brings
// back the selection it was made with.
//
// The stack tells whether anything changed, the way a text editor keeps
// its text: opening or saving marks the step it stands at as clean, and
// undoing back to that step leaves nothing to save.
//
// It starts as one empty frame, kDefaultFrameDuration long, without letters:
// with one frame the document is the one picture of old.
class DisplayDocument : public QObject {
    Q_OBJECT

public:
    // How many steps the Edit menu can undo.
    static constexpr int kUndoLimit = 200;

    // Why the current frame's picture or letters were put in place, which
    // tells the editors how to show them and how to send them.
    enum class Cause {
        Undo,    // an undo or a redo of a step
        Tool,    // a tool of the Edit menu, a picture pasted
        Cleared, // the picture cleared: every cell back to the background
        Loaded   // read from a file: sent as it is, never replacing a message
    };

    // What kind of change of the letters a step is, for joining a run of
    // typing into one step (the letter box's kinds of edit).
    struct LettersEdit {
        enum class Kind { Other, Typing, Erasing, Cutting, Pasting, Dropping };
        Kind kind = Kind::Other;
        // The same for every change one event of the user makes; 0 for a
        // change made outside the user's events.
        quint64 event = 0;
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

    // Ends a stroke or a run of typing still going on in the editors, so
    // that an undo, a tool or a save comes after it (EditsEnding).
    void EndEdits();
    // How the dot editor's cells look now, kept with each step of the
    // picture so that an undo shows them as they were; none (the start)
    // keeps nothing, and an undo colours every cell as painting would.
    void SetPictureLook(std::function<QByteArray()> look) { look_ = std::move(look); }

    // The steps of the picture, the letters and the frames that the Edit
    // menu undoes and redoes.
    QUndoStack& Steps() { return steps_; }

    const display::Animation& Animation() const { return state_.animation; }
    const display::FrameSelection& Selection() const { return state_.selection; }
    int Current() const { return state_.current; }
    const State& Now() const { return state_; }

    // The current frame's picture, and its letters (empty for none).
    const display::Picture& Picture() const;
    display::Letters Letters() const;

    // The dot editor's picture as a stroke goes on: the current frame's,
    // no step yet (RecordPicture makes it when the stroke ends).
    void PaintPicture(const display::Picture& picture);
    // The stroke that began at `before` ended: one step named `step` from
    // there to the current picture, when it changed a dot. `beforeLook` and
    // `afterLook` are how the cells looked.
    void RecordPicture(const display::Picture& before, const QByteArray& beforeLook,
                       const QByteArray& afterLook, const QString& step);
    // Changes the current frame's picture as one step named `step` (none
    // when no dot changed); the editors show it (PictureShown) and then
    // send it (PictureDone) as `cause` says, even when no dot changed.
    void ChangePicture(const QString& step, const std::function<void(display::Picture&)>& change,
                       Cause cause);
    void SetPicture(const display::Picture& picture, const QString& step) {
        ChangePicture(
            step, [&picture](display::Picture& now) { now = picture; }, Cause::Loaded);
    }

    // The letter box's text as typing goes on: the current frame's letters
    // (an empty text is none), no step (RecordLetters makes it).
    void TypeLetters(const QString& text);
    // The letter box's text changed from `before` to `after` (the current
    // letters): one step named `step`, joined to the step before it when
    // both are typing (or erasing) on from where it ended in the same
    // `run`, or come from the same event of the user.
    void RecordLetters(const QString& before, const QString& after, LettersEdit edit, int run,
                       const QString& step);
    // Puts letters in place of the current frame's as one step named `step`
    // (none when they are the same); the letter box shows them
    // (LettersShown) and then sends them (LettersDone), even when the same.
    void SetLetters(const display::Letters& letters, const QString& step);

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
    // Puts a picture back into the frame with that key (an undo or a redo
    // of a step of the picture), making it the current frame first.
    void RestorePicture(int key, const display::Picture& picture, const QByteArray& look);
    // The same for letters, `cursor` where the letter box's cursor goes.
    void RestoreLetters(int key, const QString& text, int cursor);

    // The key of the current frame; a frame keeps its key wherever it moves.
    int CurrentFrameKey() const;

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

    // A stroke or typing still going on ends now.
    void EditsEnding();
    // Another frame became the current one: the editors show its picture
    // and letters (none: an empty box), and send them as an undo does.
    void FrameShown(const display::Frame& frame);
    // The current frame's picture was put in place: the dot editor shows it
    // with `look` (empty: as painting would colour it).
    void PictureShown(const QByteArray& look, Cause cause);
    // The change PictureShown told of is done, its step made: the dot
    // editor sends the picture when it sends at once.
    void PictureDone(Cause cause);
    // The current frame's letters were put in place: the letter box shows
    // them, its cursor at `cursor` (negative: where putting the text in
    // leaves it).
    void LettersShown(const QString& text, int cursor, Cause cause);
    // The change LettersShown told of is done: the letter box sends the
    // letters when it sends at once.
    void LettersDone(Cause cause);

private:
    // The frame the current one becomes after a step: the one the editors
    // showed when it is still selected, else the first selected.
    static int CurrentAfter(const State& before, const State& after);
    void ShowCurrent();
    display::Frame& CurrentFrame();
    // Makes the frame with that key the current one; false when it is gone.
    bool MakeCurrent(int key);
    // Sets the current frame's picture or letters; tells when they changed.
    void SetCurrentPicture(const display::Picture& picture);
    void SetCurrentLetters(const display::Letters& letters);
    QByteArray Look() const { return look_ ? look_() : QByteArray(); }

    QUndoStack steps_;
    std::function<QByteArray()> look_;
    State state_;
    display::DisplayFormat format_ = display::DisplayFormat::Xg;
    QString path_;
    int nextKey_ = 1;
    // While the editors are being filled with a frame.
    bool showing_ = false;
};

} // namespace document
