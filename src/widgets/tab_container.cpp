// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/tab_container.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace ui {

// The tab row is created as a child and sized by resizeEvent rather than by a layout.
// setDrawBase(false) leaves the line under the tabs to the frame that paintEvent draws.
TabContainer::TabContainer(QWidget* parent) : QWidget(parent), tabBar_(new QTabBar(this)) {
    tabBar_->setExpanding(true);
    tabBar_->setDrawBase(false);
    tabBar_->setFocusPolicy(Qt::TabFocus);
    // ShowPage runs before CurrentChanged is emitted, so listeners of CurrentChanged already see
    // the new page shown and the others hidden.
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        ShowPage(index);
        emit CurrentChanged(index);
    });
}

QWidget* TabContainer::AddTab(const QString& caption) {
    auto* page = new QWidget(this);
    // Gives the page the container's full size at once, so it is right even before the next
    // resizeEvent.
    page->setGeometry(rect());
    pages_.push_back(page);
    tabBar_->addTab(caption);
    // The tab row stays above the pages, which reach under it.
    tabBar_->raise();
    // The new page stays hidden unless it is the current one.
    ShowPage(tabBar_->currentIndex());
    return page;
}

int TabContainer::CurrentIndex() const {
    return tabBar_->currentIndex();
}

void TabContainer::SetCurrentIndex(int index) {
    tabBar_->setCurrentIndex(index);
}

void TabContainer::ShowPage(int index) {
    // Showing fires only for an index in range. With -1 (no tab chosen), every page is hidden.
    if (index >= 0 && index < Count()) {
        emit Showing(index);
    }
    for (int i = 0; i < Count(); ++i) {
        Page(i)->setVisible(i == index);
    }
}

void TabContainer::resizeEvent(QResizeEvent*) {
    tabBar_->setGeometry(0, 0, width(), tabBar_->sizeHint().height());
    for (QWidget* page : pages_) {
        page->setGeometry(rect());
    }
}

void TabContainer::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = tabBar_->sizeHint();
    // The frame starts one pixel above the tab row's bottom, so the row overlaps the frame's top
    // edge.
    frame.rect = rect().adjusted(0, tabBar_->height() - 1, 0, 0);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

} // namespace ui
