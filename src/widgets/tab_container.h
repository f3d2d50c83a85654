// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <vector>

class QTabBar;

namespace ui {

// A tabbed container whose tab row runs along its top edge. Every tab's
// page covers the whole container, tab row included, so a control placed
// on a page at (left, top) sits exactly that far from the container's
// top-left corner. Only the chosen tab's page is visible.
class TabContainer : public QWidget {
    Q_OBJECT

public:
    explicit TabContainer(QWidget* parent = nullptr);

    // Adds a tab and returns its page, the parent for that tab's controls.
    QWidget* AddTab(const QString& caption);
    QWidget* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(pages_.size()); }

    int CurrentIndex() const;
    void SetCurrentIndex(int index);

    QTabBar* TabBar() const { return tabBar_; }

signals:
    void CurrentChanged(int index);
    // The page of this tab is about to be shown (at the start too), while
    // it is still hidden: controls made on it now appear with it.
    void Showing(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPage(int index);

    QTabBar* tabBar_;
    std::vector<QWidget*> pages_;
};

} // namespace ui
