// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QStringList>

namespace ui {

// A label that shows its text on up to a given number of lines (one until
// SetLines says otherwise), broken where a line may break (between words,
// or between any two characters of Japanese), and as much of it as fits:
// the last line ends in "…" when the text goes on. The whole text is its
// tool tip. It asks for the height of its lines and, on one line, for its
// whole text's width, but can be made as narrow as one character.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Sets the text and the tool tip.
    void SetFullText(const QString& text);
    // How many lines the text may take; the label keeps room for all of
    // them, so that a longer text does not make it taller.
    void SetLines(int lines);
    int Lines() const { return lines_; }
    // Whether the whole text shows at the label's present width.
    bool ShowsWhole() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shown {
        QStringList lines;
        bool whole = true;
    };
    // The lines the text takes at `width`, the last one cut with "…" when
    // the text does not fit.
    Shown LinesAt(int width) const;
    int TextHeight() const;

    int lines_ = 1;
};

} // namespace ui
