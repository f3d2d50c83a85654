// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;
class QUrl;

namespace ui {

// The help window: a separate, non-modal top-level window that shows the
// program's HTML help document. It belongs to the main window (its parent)
// and is hidden, not destroyed, when the user closes it.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(const QString& helpFilePath, QWidget* parent);

    // Reads the help file again, shows it from its first topic, and brings
    // the window to the front.
    void ShowHelp();

    [[nodiscard]] const QString& HelpFilePath() const { return helpFilePath_; }

private:
    void LoadDocument();
    void FollowLink(const QUrl& url);

    QString helpFilePath_;
    QTextBrowser* browser_ = nullptr;
};

} // namespace ui
