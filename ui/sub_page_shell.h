#pragma once
// The frame of a page with sub-pages (the cash-box and operator pages): a header with the title
// and its buttons, a breadcrumb, and a scrolling container of four sub-pages (empty, list,
// info, settings). The window builds it around a page whose registry entry names one, before
// the page itself, and shows the back button while it is below the list; the shell keeps its
// header, title and breadcrumb in step with the sub-page shown. The page's area fills the
// sub-pages and wires the parts it finds here.

#include <QObject>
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

// What a shell's parts are called and what it says; the texts are QT_TRANSLATE_NOOP("TfmMain",
// ...) sources.
struct TSubPageShellNames {
    struct TAction {
        const char* name;
        const char* text;
    };

    const char* container;  // the four sub-pages
    const char* header;
    const char* title;
    const char* titleText;  // the page's name, the title on the list
    const char* settingsButton;
    const char* breadcrumb;
    const char* listButton;
    const char* infoButton;
    const char* settingsLayout;
    const char* subPages[4];
    // "Добавить" in the header and on the empty sub-page: a plain button for one action, a
    // menu of them for several.
    const char* addButton;
    const char* emptyAddButton;
    std::vector<TAction> addActions;
    std::vector<const char*> emptyHint;  // the empty sub-page's lines
};

class TSubPageShell : public QObject {
    Q_OBJECT

public:
    // Sub-page indexes of the container.
    enum SubPage { SubEmpty, SubList, SubInfo, SubSettings };

    // Fills `page` with the shell and shows its empty sub-page.
    TSubPageShell(QWidget* page, const TSubPageShellNames& names);

    // The title of the info sub-page: the page's name until the area sets another (the
    // operator area shows the chosen operator's name there). It survives a visit to the
    // settings sub-page.
    void SetInfoTitle(const QString& title);
    // Below the list, where the back button leads up: from settings to info, from info to list.
    bool IsDeep() const;
    void Back();

    // The parts the page's area fills and wires.
    QStackedWidget* container = nullptr;
    QScrollArea* scroll = nullptr;
    // The empty sub-page's column with its hint, where an area may add a picture.
    QVBoxLayout* emptyLayout = nullptr;
    // "Настройки" in the header, shown on the info sub-page.
    QPushButton* settingsButton = nullptr;
    // The breadcrumb that leads back to the info sub-page; the area names it.
    QPushButton* infoCrumb = nullptr;
    // The entries of "Добавить", in the order of the names.
    std::vector<QAction*> addActions;

signals:
    // Another sub-page is shown (after the shell has followed it).
    void subPageChanged();

private:
    void apply();

    const TSubPageShellNames& FNames;
    QLabel* FTitle = nullptr;
    QWidget* FAddButton = nullptr;
    QWidget* FBreadcrumb = nullptr;
    QWidget* FSettingsCrumb = nullptr;
    QPushButton* FListCrumb = nullptr;
    QString FInfoTitle;
};

}  // namespace tellary
