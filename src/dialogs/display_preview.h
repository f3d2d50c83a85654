// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace ui {

class DisplayView;

// The tool window "ディスプレープレビュー": what the module's display shows
// after the messages that went out. It belongs to the main window (its
// parent), is never modal and never takes the keyboard focus. Closed by
// the user it is hidden, and shown again in the same place and size.
// Closed because the program ends, it does not tell (Closed()), so that the
// user's choice to show it stays as it was.
//
// Each area of the display fades when no message has refreshed it for a
// while, as the module drops a picture or a text after about three
// seconds; while the display is kept up, the area of the last display
// message does not fade.
class DisplayPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kFadeDelay{3000};

    explicit DisplayPreview(QWidget* owner);

    // Every message that went out whole: a display message is drawn, any
    // other message changes nothing.
    void ShowSent(xg::ByteView sent);
    // Whether the last display message is being kept up on the module.
    void SetKeptUp(bool kept);

    // Shows the window without activating it: the first time beside its
    // owner, afterwards where the user left it.
    void ShowPreview();

    void SetFadeDelay(std::chrono::milliseconds delay);

    DisplayView* View() const { return view_; }

signals:
    // The user closed the window; not sent when the program is ending.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Area { None, Bitmap, Letters };

    void Fade(Area area);
    bool HeldUp(Area area) const { return keptUp_ && area == lastArea_; }

    DisplayView* view_;
    QTimer bitmapFade_;
    QTimer lettersFade_;
    Area lastArea_ = Area::None;
    bool keptUp_ = false;
    // The application has been asked to quit, which closes every window.
    bool ending_ = false;
    // Place and size when last hidden; empty before the first showing.
    QByteArray geometry_;
};

} // namespace ui
