// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/display_document.h"

#include <QUndoCommand>

#include <algorithm>
#include <utility>

namespace document {

namespace {

// The frame edits copy, drop and reorder frames but never look into a
// picture: playing the same edit on frames whose pictures carry their
// places tells where each frame went, and which frames are new copies.
constexpr int kPlaceBits = display::kColumns * 2;

display::Picture PlacePicture(int place) {
    display::Picture picture;
    for (int bit = 0; bit < kPlaceBits; ++bit) {
        picture.SetDot(bit % display::kColumns, bit / display::kColumns, ((place >> bit) & 1) != 0);
    }
    return picture;
}

int PlaceOf(const display::Picture& picture) {
    int place = 0;
    for (int bit = 0; bit < kPlaceBits; ++bit) {
        if (picture.Dot(bit % display::kColumns, bit / display::kColumns)) {
            place |= 1 << bit;
        }
    }
    return place;
}

std::optional<display::Letters> LettersOf(const display::Letters& letters) {
    if (letters.IsEmpty()) {
        return std::nullopt;
    }
    return letters;
}

// One change of the frames. It is made after the change, so its first
// redo has nothing to do.
class FrameStep : public QUndoCommand {
public:
    FrameStep(DisplayDocument& document, DisplayDocument::State before,
              DisplayDocument::State after, const QString& text)
        : QUndoCommand(text), document_(document), before_(std::move(before)),
          after_(std::move(after)) {}

    void undo() override { document_.Restore(before_); }
    void redo() override {
        if (done_) {
            done_ = false;
            return;
        }
        document_.Restore(after_);
    }

private:
    DisplayDocument& document_;
    DisplayDocument::State before_;
    DisplayDocument::State after_;
    bool done_ = true;
};

// One change of a frame's picture: a stroke, a tool, a picture put in
// place. It is made after the change, so its first redo has nothing to do.
class PictureStep : public QUndoCommand {
public:
    struct Side {
        display::Picture picture;
        // How the dot editor's cells looked.
        QByteArray look;
    };

    PictureStep(DisplayDocument& document, int frame, Side before, Side after, const QString& text)
        : QUndoCommand(text), document_(document), frame_(frame), before_(std::move(before)),
          after_(std::move(after)) {}

    void undo() override { document_.RestorePicture(frame_, before_.picture, before_.look); }
    void redo() override {
        if (done_) {
            done_ = false;
            return;
        }
        document_.RestorePicture(frame_, after_.picture, after_.look);
    }

private:
    DisplayDocument& document_;
    // The key of the frame the step was made on.
    int frame_;
    Side before_;
    Side after_;
    bool done_ = true;
};

// The undo stack's mark of a step of the letters, for joining steps.
constexpr int kLettersStepId = 1;

using Kind = DisplayDocument::LettersEdit::Kind;

bool TypingKind(Kind kind) {
    return kind == Kind::Typing || kind == Kind::Erasing;
}

// One change of a frame's letters, or a run of typing joined into one. It
// is made after the change, so its first redo has nothing to do.
class LettersStep : public QUndoCommand {
public:
    LettersStep(DisplayDocument& document, int frame, const QString& before, const QString& after,
                DisplayDocument::LettersEdit edit, int run, const QString& text)
        : QUndoCommand(text), document_(document), frame_(frame), before_(before), after_(after),
          edit_(edit), run_(run) {}

    int id() const override { return kLettersStepId; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto& next = static_cast<const LettersStep&>(*other);
        if (next.frame_ != frame_ || !Joins(next)) {
            return false;
        }
        after_ = next.after_;
        edit_ = next.edit_;
        // Typing that ends where it began leaves no step.
        setObsolete(before_ == after_);
        return true;
    }

    void undo() override {
        document_.RestoreLetters(frame_, before_, EndOfChange(after_, before_));
    }
    void redo() override {
        if (done_) {
            done_ = false;
            return;
        }
        document_.RestoreLetters(frame_, after_, EndOfChange(before_, after_));
    }

private:
    // Where the cursor goes when `from` becomes `to` again: after what changed.
    static int EndOfChange(const QString& from, const QString& to) {
        const TextChange change = Difference(from, to);
        return static_cast<int>(change.start + change.inserted);
    }

    // Whether the next change goes on this step: the same event of the
    // user, or typing (erasing) in the same run that goes on where this
    // step's typing (erasing) stopped.
    bool Joins(const LettersStep& next) const {
        if (next.edit_.event != 0 && next.edit_.event == edit_.event) {
            return true;
        }
        if (next.run_ != run_ || next.edit_.kind != edit_.kind || !TypingKind(edit_.kind)) {
            return false;
        }
        const TextChange mine = Difference(before_, after_);
        const TextChange added = Difference(next.before_, next.after_);
        if (edit_.kind == Kind::Typing) {
            return added.removed == 0 && added.start == mine.start + mine.inserted;
        }
        // Erasing on with Backspace (to the left) or Delete (to the right).
        return mine.inserted == 0 && added.inserted == 0 &&
               (added.start + added.removed == mine.start || added.start == mine.start);
    }

    DisplayDocument& document_;
    // The key of the frame the step was made on.
    int frame_;
    QString before_;
    QString after_;
    DisplayDocument::LettersEdit edit_;
    int run_;
    bool done_ = true;
};

} // namespace

TextChange Difference(const QString& from, const QString& to) {
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype start = 0;
    while (start < shorter && from.at(start) == to.at(start)) {
        ++start;
    }
    qsizetype end = 0;
    while (end < shorter - start && from.at(from.size() - 1 - end) == to.at(to.size() - 1 - end)) {
        ++end;
    }
    return {start, from.size() - start - end, to.size() - start - end};
}

DisplayDocument::DisplayDocument(QObject* parent) : QObject(parent) {
    steps_.setUndoLimit(kUndoLimit);
    display::Frame first;
    first.duration = display::kDefaultFrameDuration;
    state_.animation.frames = {first};
    state_.keys = {nextKey_++};
    state_.selection = {0};
    connect(&steps_, &QUndoStack::cleanChanged, this, &DisplayDocument::StateChanged);
}

void DisplayDocument::EndEdits() {
    emit EditsEnding();
}

void DisplayDocument::SetFormat(display::DisplayFormat format) {
    if (format == format_) {
        return;
    }
    format_ = format;
    emit FormatChanged(format_);
}

bool DisplayDocument::IsChanged() const {
    return !steps_.isClean();
}

void DisplayDocument::SetFile(const QString& path) {
    const bool renamed = path_ != path;
    path_ = path;
    // Tells of itself when the document was changed.
    steps_.setClean();
    if (renamed) {
        emit StateChanged();
    }
}

display::Frame& DisplayDocument::CurrentFrame() {
    return state_.animation.frames.at(static_cast<std::size_t>(state_.current));
}

const display::Picture& DisplayDocument::Picture() const {
    return state_.animation.frames.at(static_cast<std::size_t>(state_.current)).picture;
}

display::Letters DisplayDocument::Letters() const {
    return state_.animation.frames.at(static_cast<std::size_t>(state_.current))
        .letters.value_or(display::Letters());
}

void DisplayDocument::SetCurrentPicture(const display::Picture& picture) {
    display::Frame& frame = CurrentFrame();
    if (frame.picture == picture) {
        return;
    }
    frame.picture = picture;
    emit FrameChanged(state_.current);
    emit Edited();
}

void DisplayDocument::SetCurrentLetters(const display::Letters& letters) {
    display::Frame& frame = CurrentFrame();
    const std::optional<display::Letters> shown = LettersOf(letters);
    if (frame.letters == shown) {
        return;
    }
    frame.letters = shown;
    emit FrameChanged(state_.current);
    emit Edited();
}

void DisplayDocument::PaintPicture(const display::Picture& picture) {
    if (!showing_) {
        SetCurrentPicture(picture);
    }
}

void DisplayDocument::RecordPicture(const display::Picture& before, const QByteArray& beforeLook,
                                    const QByteArray& afterLook, const QString& step) {
    // A change that leaves every dot as it was (painting a dot its own
    // colour) is no step to undo.
    if (before == Picture()) {
        return;
    }
    steps_.push(new PictureStep(*this, CurrentFrameKey(), {before, beforeLook},
                                {Picture(), afterLook}, step));
}

void DisplayDocument::ChangePicture(const QString& step,
                                    const std::function<void(display::Picture&)>& change,
                                    Cause cause) {
    EndEdits();
    const display::Picture before = Picture();
    const QByteArray beforeLook = Look();
    display::Picture after = before;
    change(after);
    SetCurrentPicture(after);
    emit PictureShown({}, cause);
    // A change that leaves every dot as it was (clearing a clear picture)
    // is no step to undo, but is shown and sent all the same.
    if (after != before) {
        steps_.push(
            new PictureStep(*this, CurrentFrameKey(), {before, beforeLook}, {after, Look()}, step));
    }
    emit PictureDone(cause);
}

void DisplayDocument::TypeLetters(const QString& text) {
    if (!showing_) {
        SetCurrentLetters(display::Letters(text));
    }
}

void DisplayDocument::RecordLetters(const QString& before, const QString& after, LettersEdit edit,
                                    int run, const QString& step) {
    steps_.push(new LettersStep(*this, CurrentFrameKey(), before, after, edit, run, step));
}

void DisplayDocument::SetLetters(const display::Letters& letters, const QString& step) {
    const QString before = Letters().Text();
    const QString after = letters.Text();
    if (after != before) {
        SetCurrentLetters(letters);
        emit LettersShown(after, -1, Cause::Loaded);
        RecordLetters(before, after, {}, -1, step);
    }
    emit LettersDone(Cause::Loaded);
}

bool DisplayDocument::MakeCurrent(int key) {
    if (key == CurrentFrameKey()) {
        return true;
    }
    const auto found = std::find(state_.keys.begin(), state_.keys.end(), key);
    if (found == state_.keys.end()) {
        return false;
    }
    const auto frame = static_cast<int>(found - state_.keys.begin());
    Select({frame}, frame);
    return true;
}

void DisplayDocument::RestorePicture(int key, const display::Picture& picture,
                                     const QByteArray& look) {
    if (!MakeCurrent(key)) {
        return;
    }
    SetCurrentPicture(picture);
    emit PictureShown(look, Cause::Undo);
    emit PictureDone(Cause::Undo);
}

void DisplayDocument::RestoreLetters(int key, const QString& text, int cursor) {
    if (!MakeCurrent(key)) {
        return;
    }
    SetCurrentLetters(display::Letters(text));
    emit LettersShown(text, cursor, Cause::Undo);
    emit LettersDone(Cause::Undo);
}

void DisplayDocument::Select(display::FrameSelection selection, int current) {
    const int count = static_cast<int>(state_.animation.frames.size());
    std::erase_if(selection, [count](int frame) { return frame < 0 || frame >= count; });
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    if (selection.empty()) {
        emit Changed();
        return;
    }
    if (std::find(selection.begin(), selection.end(), current) == selection.end()) {
        current = selection.front();
    }
    if (current != state_.current) {
        EndEdits();
    }
    const bool switched = current != state_.current;
    state_.selection = std::move(selection);
    state_.current = current;
    if (switched) {
        ShowCurrent();
    }
    emit Changed();
}

QString
DisplayDocument::Edit(const QString& step,
                      const std::function<display::FrameEdit(const display::Animation&)>& edit) {
    EndEdits();
    display::FrameEdit made = edit(state_.animation);
    if (!made.Done()) {
        return made.refusal;
    }
    // The same edit on frames that carry their places.
    display::Animation places = state_.animation;
    for (std::size_t i = 0; i < places.frames.size(); ++i) {
        places.frames[i].picture = PlacePicture(static_cast<int>(i));
    }
    const display::FrameEdit moved = edit(places);
    State after;
    after.animation = std::move(made.animation);
    after.selection = std::move(made.selection);
    std::vector<bool> kept(state_.keys.size(), false);
    const bool followed = moved.animation.frames.size() == after.animation.frames.size();
    for (std::size_t i = 0; i < after.animation.frames.size(); ++i) {
        // The first frame from a place is that frame; any other is a copy
        // (and every frame is taken as new should the two edits differ).
        const auto place =
            followed ? static_cast<std::size_t>(PlaceOf(moved.animation.frames[i].picture))
                     : kept.size();
        if (place < kept.size() && !kept[place]) {
            kept[place] = true;
            after.keys.push_back(state_.keys[place]);
        } else {
            after.keys.push_back(nextKey_++);
        }
    }
    after.current = CurrentAfter(state_, after);
    State before = state_;
    Restore(after);
    steps_.push(new FrameStep(*this, std::move(before), state_, step));
    return {};
}

void DisplayDocument::Replace(const display::Animation& animation, const QString& step) {
    if (animation.frames.empty()) {
        return;
    }
    EndEdits();
    State after;
    after.animation = animation;
    for (display::Frame& frame : after.animation.frames) {
        // Empty letters are none, as in the letter box.
        if (frame.letters && frame.letters->IsEmpty()) {
            frame.letters.reset();
        }
        after.keys.push_back(nextKey_++);
    }
    after.selection = {0};
    after.current = 0;
    State before = state_;
    Restore(after);
    steps_.push(new FrameStep(*this, std::move(before), state_, step));
}

int DisplayDocument::CurrentAfter(const State& before, const State& after) {
    const int key = before.keys.at(static_cast<std::size_t>(before.current));
    for (int frame : after.selection) {
        if (after.keys.at(static_cast<std::size_t>(frame)) == key) {
            return frame;
        }
    }
    return after.selection.empty() ? 0 : after.selection.front();
}

void DisplayDocument::Restore(const State& state) {
    const display::Frame shown =
        state_.animation.frames.at(static_cast<std::size_t>(state_.current));
    state_ = state;
    const display::Frame& now =
        state_.animation.frames.at(static_cast<std::size_t>(state_.current));
    // The editors are filled (and send, when they send at once) only when
    // what they show changes.
    if (now.picture != shown.picture || now.letters != shown.letters) {
        ShowCurrent();
    }
    emit Changed();
    emit Edited();
}

void DisplayDocument::ShowCurrent() {
    showing_ = true;
    emit FrameShown(state_.animation.frames.at(static_cast<std::size_t>(state_.current)));
    showing_ = false;
}

int DisplayDocument::CurrentFrameKey() const {
    return state_.keys.at(static_cast<std::size_t>(state_.current));
}

} // namespace document
