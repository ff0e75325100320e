/*
 * Builds the shared skeleton of a shift page. It installs a vertical layout on the page with a
 * styled title label on top, and makes a styled card frame, capped at 620 pixels wide, that the
 * caller fills and adds under the title.
 */
#include "shift/page_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {

QVBoxLayout* MakePageFrame(QWidget* page, const TText& title, const QString& titleName) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(16);
    auto* label = new QLabel(page);
    label->setObjectName(titleName);
    SetText(label, title);
    SetStyleName(label, QStringLiteral("PageTitleStyle"));
    layout->addWidget(label);
    return layout;
}

QFrame* MakeCard(QWidget* page, const QString& name) {
    auto* card = new QFrame(page);
    card->setObjectName(name);
    SetStyleName(card, QStringLiteral("CardStyle"));
    card->setMaximumWidth(620);
    return card;
}

}  // namespace tellary
