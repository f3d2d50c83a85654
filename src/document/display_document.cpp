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

} // namespace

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
    if (editors_.endEdits) {
        editors_.endEdits();
    }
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

void DisplayDocument::EditorChanged(const display::Picture& picture,
                                    const display::Letters& letters) {
    if (showing_) {
        return;
    }
    display::Frame& frame = state_.animation.frames.at(static_cast<std::size_t>(state_.current));
    const std::optional<display::Letters> shown = LettersOf(letters);
    if (frame.picture == picture && frame.letters == shown) {
        return;
    }
    frame.picture = picture;
    frame.letters = shown;
    emit FrameChanged(state_.current);
    emit Edited();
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
    if (!editors_.show) {
        return;
    }
    showing_ = true;
    editors_.show(state_.animation.frames.at(static_cast<std::size_t>(state_.current)));
    showing_ = false;
}

int DisplayDocument::CurrentFrameKey() const {
    return state_.keys.at(static_cast<std::size_t>(state_.current));
}

void DisplayDocument::ShowFrameKey(int key) {
    if (key == CurrentFrameKey()) {
        return;
    }
    const auto found = std::find(state_.keys.begin(), state_.keys.end(), key);
    if (found == state_.keys.end()) {
        return;
    }
    const auto frame = static_cast<int>(found - state_.keys.begin());
    Select({frame}, frame);
}

} // namespace document
