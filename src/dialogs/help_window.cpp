// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/help_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

namespace {

// The path as given when it is already a full one, else made full.
QString FullPath(const QString& path) {
    // A relative path is resolved against the current directory when the window is built, so
    // changing that directory later does not change which file is read.
    const QFileInfo info(path);
    return info.isAbsolute() ? path : info.absoluteFilePath();
}

} // namespace

HelpWindow::HelpWindow(const QString& helpFilePath, QWidget* parent)
    : QDialog(parent, Qt::Window), helpFilePath_(FullPath(helpFilePath)),
      browser_(new QTextBrowser(this)) {
    setWindowTitle(tr("Zunovar ヘルプ"));
    setModal(false);

    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links are handled here: jumps inside the document are followed, and
    // nothing else (web addresses, other files) is opened.
    browser_->setOpenExternalLinks(false);
    // With link opening off the browser never navigates by itself, and every click reaches
    // FollowLink through anchorClicked.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("閉じる"));
    // Close only hides the window, so ShowHelp can show the same window again later.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);

    resize(640, 560);
    LoadDocument();
}

void HelpWindow::ShowHelp() {
    // The file is read on each showing, so changes to it appear, and the view starts again at the
    // top.
    LoadDocument();
    show();
    raise();
    activateWindow();
}

void HelpWindow::LoadDocument() {
    QFile file(helpFilePath_);
    if (file.open(QIODevice::ReadOnly)) {
        browser_->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        const QString path = QDir::toNativeSeparators(helpFilePath_);
        browser_->setHtml(
            tr("<p>ヘルプファイルが見つかりません: %1</p>"
               "<p>%2 をプログラムと同じフォルダーに置いてください。</p>")
                .arg(path.toHtmlEscaped(), QFileInfo(path).fileName().toHtmlEscaped()));
    }
    browser_->moveCursor(QTextCursor::Start);
    browser_->verticalScrollBar()->setValue(0);
}

void HelpWindow::FollowLink(const QUrl& url) {
    // Only links of the form "#topic" pass: "other.html#x" has a path and a web address is not
    // relative, so both are ignored.
    const bool insideThisDocument = url.isRelative() && url.path().isEmpty() && url.hasFragment();
    if (insideThisDocument) {
        browser_->scrollToAnchor(url.fragment());
    }
}

} // namespace ui
