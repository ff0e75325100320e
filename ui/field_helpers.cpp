/*
 * Builds the small pieces that form pages share: a process-wide event filter that keeps the wheel
 * off combo boxes and paints an empty box's prompt itself, trailing clear and reveal actions on
 * line edits, a "?" help button that opens an info dialog on its window, caption rows, a scrolling
 * content area and the invalid-field style. The only state kept here is the single filter object.
 * Each action is parented to its field and each button and label to the given parent, so they go
 * away with it.
 */
#include "ui/field_helpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

#include "ui/book_icon.h"
#include "ui/dialog_layout.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

// Filters the events of every object in the application, so each branch checks that the watched
// object is a combo box first; anything else is passed on by returning false.
class TComboWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched) != nullptr) {
            // Ignored and swallowed: the application hands the wheel on to the parent.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::Paint) {
            auto* box = qobject_cast<QComboBox*>(watched);
            // When the prompt was drawn here, the paint event is consumed so the box's own
            // painting does not draw over it; otherwise the box paints itself as usual.
            if (box != nullptr && PaintComboPrompt(box)) return true;
        }
        return false;
    }
};

}  // namespace

// Draws the whole control with the style first (frame and arrow over an empty field), then writes
// the prompt into the edit-field rectangle. An editable box is left to paint itself.
bool PaintComboPrompt(QComboBox* box) {
    if (box->currentIndex() >= 0 || box->placeholderText().isEmpty() || box->isEditable())
        return false;
    QStylePainter painter(box);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    option.state |= QStyle::State_Raised;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    // The muted grey of field prompts, fixed here rather than taken from the palette.
    painter.setPen(QColor(0x8a, 0x92, 0x9c));
    painter.drawText(
        field, Qt::AlignLeft | Qt::AlignVCenter,
        box->fontMetrics().elidedText(box->placeholderText(), Qt::ElideRight, field.width()));
    return true;
}

void InstallComboWheelGuard() {
    static QPointer<QObject> guard;
    // The QPointer turns null if the application object, the filter's parent, is destroyed. Before
    // a QApplication exists nothing is installed, and a later call can still install the filter.
    if (guard || qApp == nullptr) return;
    guard = new TComboWheelGuard(qApp);
    qApp->installEventFilter(guard);
}

QAction* AddClearButton(QLineEdit* field, const QString& name) {
    auto* action = new QAction(BookIcon(QStringLiteral("clear")), QString(), field);
    action->setObjectName(name);
    SetToolTip(action, TText::translate("TFieldHelpers", "Очистить"));
    field->addAction(action, QLineEdit::TrailingPosition);
    // Matches any text set before the call; the connection below follows every later change,
    // including text set from code.
    action->setVisible(!field->text().isEmpty());
    QObject::connect(field, &QLineEdit::textChanged, action,
                     [action](const QString& text) { action->setVisible(!text.isEmpty()); });
    QObject::connect(action, &QAction::triggered, field, [field] {
        field->clear();
        // Focus returns to the field, so typing can go on straight after clearing.
        field->setFocus(Qt::OtherFocusReason);
    });
    return action;
}

QAction* AddRevealButton(QLineEdit* field, const QString& name) {
    auto* action = new QAction(BookIcon(QStringLiteral("eye")), QString(), field);
    action->setObjectName(name);
    // The checked state is the shown state: each toggle switches the echo mode, the icon and the
    // tooltip, which always names what the next click will do.
    action->setCheckable(true);
    SetToolTip(action, TText::translate("TFieldHelpers", "Показать"));
    field->addAction(action, QLineEdit::TrailingPosition);
    action->setVisible(!field->text().isEmpty());
    QObject::connect(field, &QLineEdit::textChanged, action,
                     [action](const QString& text) { action->setVisible(!text.isEmpty()); });
    QObject::connect(action, &QAction::toggled, field, [field, action](bool shown) {
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        action->setIcon(BookIcon(shown ? QStringLiteral("eye-off") : QStringLiteral("eye")));
        SetToolTip(action, shown ? TText::translate("TFieldHelpers", "Скрыть")
                                 : TText::translate("TFieldHelpers", "Показать"));
    });
    return action;
}

QPushButton* MakeHelpButton(QWidget* parent, QWidget* window, const QString& name,
                            const TText& title, const TText& text) {
    auto* button = new QPushButton(QStringLiteral("?"), parent);
    button->setObjectName(name);
    SetToolTip(button, TText::translate("TFieldHelpers", "Справка"));
    button->setFixedSize(22, 22);
    // Reachable with Tab, but a mouse click does not take focus away from the field being edited.
    button->setFocusPolicy(Qt::TabFocus);
    SetStyleName(button, QStringLiteral("HelpButtonStyle"));
    // The window is the connection's context, so the connection ends with the window; title and
    // text are copied into the lambda and passed on each time the button is clicked.
    QObject::connect(button, &QPushButton::clicked, window,
                     [window, title, text] { ShowInfoDialog(window, title, text); });
    return button;
}

QLabel* MakeCaption(const TText& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    SetText(label, text);
    SetStyleName(label, QStringLiteral("CaptionStyle"));
    return label;
}

QHBoxLayout* MakeCaptionRow(QWidget* parent, const QString& name, const TText& text, bool required,
                            QWidget* help) {
    // Created without a parent; the caller adds it to its own layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    QLabel* caption = MakeCaption(text, parent);
    if (!name.isEmpty()) caption->setObjectName(name);
    row->addWidget(caption);
    if (required) {
        auto* mark = new QLabel(QStringLiteral("*"), parent);
        if (!name.isEmpty()) mark->setObjectName(name + QStringLiteral("Required"));
        SetStyleName(mark, QStringLiteral("RequiredMarkStyle"));
        row->addWidget(mark);
    }
    if (help != nullptr) {
        row->addSpacing(4);
        row->addWidget(help);
    }
    // The stretch keeps caption, mark and help button packed to the left.
    row->addStretch(1);
    return row;
}

QWidget* MakeScrollingContent(QWidget* owner, const QString& scrollName,
                              const QString& contentName) {
    // Constructing the layout with `owner` makes it the owner's layout, so `owner` must not have
    // one yet.
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(owner);
    scroll->setObjectName(scrollName);
    // Resizable content follows the viewport width, which is why the horizontal bar can stay off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(contentName);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return content;
}

void MarkInvalid(QLineEdit* field, bool invalid) {
    // Unmarking sets an empty style name, so any other style name the field carried is dropped as
    // well; the style is only touched when it differs from the wanted one.
    const QString wanted = invalid ? QStringLiteral("FieldErrorStyle") : QString();
    if (StyleNameOf(field) != wanted) SetStyleName(field, wanted);
}

}  // namespace tellary
