#pragma once
// The frame of the cash-box and operator pages: the window builds it and keeps its header,
// title and breadcrumbs in step with the sub-page shown; the page's area fills the sub-pages
// and wires the parts it is handed here.

#include <QString>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace tellary {

struct TSubPageShell {
    // The four sub-pages, indexed by TfmMain::SubPage.
    QStackedWidget* container = nullptr;
    QScrollArea* scroll = nullptr;
    // The empty sub-page's column with its hint, where an area may add a picture.
    QVBoxLayout* emptyLayout = nullptr;
    // "Настройки" in the header, shown on the info sub-page.
    QPushButton* settingsButton = nullptr;
    // The breadcrumb that leads back to the info sub-page; the area names it.
    QPushButton* infoCrumb = nullptr;
    // The entries of the header's "Добавить" (one action, or a menu of several).
    std::vector<QAction*> addActions;

    // The window's own parts, which follow the sub-page.
    QLabel* title = nullptr;
    QWidget* addButton = nullptr;
    QWidget* breadcrumb = nullptr;
    QWidget* settingsCrumb = nullptr;
    QPushButton* listCrumb = nullptr;
    QString infoTitle;  // set by the area; empty: the page's name
};

}  // namespace tellary
