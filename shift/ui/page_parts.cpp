/*
 * Creates the building blocks of a shift page: the outer layout with its title, a width-capped
 * card, and a caption row that labels one field. The caption row can carry a required mark and be
 * followed by a help widget.
 */
#include "shift/ui/page_parts.h"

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

QHBoxLayout* MakeCaptionRow(QWidget* parent, const QString& name, const TText& text, bool required,
                            QWidget* help) {
    // The row is returned without a parent layout, and the caller adds it with addLayout. Its
    // labels belong to parent.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* caption = new QLabel(parent);
    caption->setObjectName(name);
    SetText(caption, text);
    SetStyleName(caption, QStringLiteral("CaptionStyle"));
    row->addWidget(caption);
    if (required) {
        auto* mark = new QLabel(QStringLiteral("*"), parent);
        // The mark's object name extends the caption's; for example, lbMoneyPlacementSum becomes
        // lbMoneyPlacementSumRequired.
        mark->setObjectName(name + QStringLiteral("Required"));
        SetStyleName(mark, QStringLiteral("RequiredMarkStyle"));
        row->addWidget(mark);
    }
    if (help != nullptr) {
        row->addSpacing(4);
        row->addWidget(help);
    }
    // Pushes the caption, mark and help to the left edge.
    row->addStretch(1);
    return row;
}

}  // namespace tellary
