/*
 * Draws a modal dialog as a layer inside its owner window instead of as a separate window: a
 * dimming backdrop under a centered panel with a title, a body text and a row of buttons.
 * TDialogLayout::Of finds or creates the owner's one layer. Fill replaces texts, callback and
 * buttons, Show sizes the panel and fades the backdrop in, and a button click hides the layer and
 * then runs the callback with that button's index. Texts are kept as TText so a language change
 * can re-render and re-measure an open dialog. ShowDialog, ShowMessageDialog and ShowInfoDialog
 * wrap that sequence, and FormatDialogText fills %s and %d placeholders.
 */
#include "ui/dialog_layout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>

#include "documents/fonts.h"
#include "ui/layer_parts.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

// Pixel margins; layoutPanel adds these same values to the measured text heights, so a change here
// moves both the label margins and the panel height.
constexpr int kTitleTop = 25, kTitleSide = 25, kTitleBottom = 10;
constexpr int kTextSide = 25, kTextBottom = 25;
constexpr int kRowSide = 20, kRowBounds = 5, kRowSpacing = 8;

// The Monospace style hint lets font matching fall back to some monospace face if the named family
// is missing; the size is set in pixels, the same unit the panel sizes use.
QFont DialogFont(int pixelSize, QFont::Weight weight) {
    QFont font(QStringLiteral("IBM Plex Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);  // texts from the core must never become markup
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

}  // namespace

TDialogLayout::TDialogLayout(QWidget* owner) : QWidget(owner) {
    // The dialogs are drawn and measured in the Mono faces, which start-up leaves unregistered
    // to start faster; the first dialog layer registers them before its labels get their fonts.
    LoadBundledFonts();
    // This name is what Find searches for among the owner's children; a layer with another name
    // would not be found, and Of would create a second one.
    setObjectName(QStringLiteral("DialogLayout"));
    // Starts hidden; only Show makes it visible.
    hide();

    FBackgroundRect = new TBackdrop(this);
    FBackgroundRect->setObjectName(QStringLiteral("DialogLayoutBackgroundRect"));
    // A click on the dimmed area closes the dialog without running the callback.
    connect(FBackgroundRect, &TBackdrop::clicked, this, [this] { Hide(); });
    // Drives the backdrop's "opacity" property from fully clear to 0.4 over kFadeMs; Show restarts
    // it only when the layer was hidden.
    FBackgroundAnimation = new QPropertyAnimation(FBackgroundRect, "opacity", FBackgroundRect);
    FBackgroundAnimation->setStartValue(0.0);
    FBackgroundAnimation->setEndValue(0.4);
    FBackgroundAnimation->setDuration(kFadeMs);

    // Created after the backdrop, so as the later sibling it is drawn above it.
    FPanel = new QFrame(this);
    FPanel->setObjectName(QStringLiteral("DialogLayoutPanel"));
    SetStyleName(FPanel, QStringLiteral("DialogPanelStyle"));
    // Fixed width because layoutPanel derives the label widths from kDialogWidth; a panel resized
    // by layouts would no longer match the measured heights.
    FPanel->setFixedWidth(kDialogWidth);
    auto* shadow = new QGraphicsDropShadowEffect(FPanel);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(16, 24, 40, 60));
    FPanel->setGraphicsEffect(shadow);

    FLabelTitle = MakeLabel(FPanel, QStringLiteral("DialogLayoutLabelTitle"),
                            DialogFont(20, QFont::DemiBold));
    FLabelTitle->setContentsMargins(kTitleSide, kTitleTop, kTitleSide, kTitleBottom);
    FLabelText =
        MakeLabel(FPanel, QStringLiteral("DialogLayoutLabelText"), DialogFont(14, QFont::Normal));
    FLabelText->setContentsMargins(kTextSide, 0, kTextSide, kTextBottom);
    FLabelText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    FButtonPanel = new QFrame(FPanel);
    FButtonPanel->setObjectName(QStringLiteral("DialogLayoutButtonPanel"));
    SetStyleName(FButtonPanel, QStringLiteral("DialogButtonPanelStyle"));
    FButtonPanel->setFixedHeight(kButtonPanelHeight);
    FButtonLayout = new QWidget(FButtonPanel);
    FButtonLayout->setObjectName(QStringLiteral("DialogLayoutButtonLayout"));
    FButtonRow = new QHBoxLayout(FButtonLayout);
    FButtonRow->setContentsMargins(0, kRowBounds, 0, kRowBounds);
    FButtonRow->setSpacing(kRowSpacing);
    auto* panelRow = new QVBoxLayout(FButtonPanel);
    panelRow->setContentsMargins(kRowSide, 0, kRowSide, 0);
    panelRow->addWidget(FButtonLayout, 0, Qt::AlignVCenter);

    auto* panelLayout = new QVBoxLayout(FPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(FLabelTitle);
    panelLayout->addWidget(FLabelText);
    panelLayout->addWidget(FButtonPanel);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBackgroundRect, 0, 0);
    // Both share cell (0,0): the backdrop fills the whole layer and the panel sits centered on top
    // of it.
    layout->addWidget(FPanel, 0, 0, Qt::AlignCenter);

    if (owner != nullptr) FollowOwnerGeometry(this, owner);
}

TDialogLayout* TDialogLayout::Find(const QWidget* owner) {
    if (owner == nullptr) return nullptr;
    // The layer is a child the owner itself does not hold (any window may get one), so it is
    // looked up among the owner's direct children, where its name marks the window's one layer.
    return owner->findChild<TDialogLayout*>(QStringLiteral("DialogLayout"),
                                            Qt::FindDirectChildrenOnly);
}

TDialogLayout* TDialogLayout::Of(QWidget* owner) {
    // Creating only when Find fails keeps one layer per owner for everything that goes through Of.
    if (auto* existing = Find(owner)) return existing;
    return new TDialogLayout(owner);
}

QString TDialogLayout::title() const { return FLabelTitle->text(); }
QString TDialogLayout::text() const { return FLabelText->text(); }

void TDialogLayout::Fill(const TText& title, const TText& text, TDialogCallback callback,
                         const QStringList& styles, const TTexts& captions) {
    ++FFills;
    FCallbackProc = std::move(callback);
    // Stored so retranslate can rebuild every string from these TTexts when the language changes.
    FTitle = title;
    FText = text;
    FCaptions = captions;
    FLabelTitle->setText(title.toString());
    FLabelText->setText(text.toString());

    // The old buttons may be the one whose click is being handled right now (a callback that
    // opens the next dialog), so they are only detached here and deleted later.
    for (QPushButton* button : FButtons) {
        FButtonRow->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    FButtons.clear();
    while (FButtonRow->count() > 0) delete FButtonRow->takeAt(0);

    const int count = static_cast<int>(captions.size());
    FButtonLayout->setFixedHeight(kButtonHeight + 2 * kRowBounds);
    // With one button, a leading stretch pushes it to the right edge.
    if (count == 1) FButtonRow->addStretch(1);
    for (int i = 0; i < count; ++i) {
        auto* button = new QPushButton(captions.at(i).toString(), FButtonLayout);
        button->setObjectName(QStringLiteral("DialogLayoutButton%1").arg(i));
        // The index travels as the "tag" property and is what Call_Callback passes on; for
        // dkCancelDelete, Cancel reports 0 and Delete 1.
        button->setProperty("tag", i);
        // With autoDefault, Enter on the focused button clicks it.
        button->setAutoDefault(true);
        button->setFixedHeight(kButtonHeight);
        SetStyleName(button,
                     i < styles.size() ? styles.at(i) : QStringLiteral("ButtonstyleSecondary"));
        if (count == 1) {
            // A single button is 45% of kDialogWidth; with two or more, each expands with stretch
            // 1 and they share the row evenly.
            button->setFixedWidth(static_cast<int>(kDialogWidth * 0.45));
        } else {
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setMinimumWidth(0);
        }
        connect(button, &QPushButton::clicked, this, [this, button] { Call_Callback(button); });
        FButtonRow->addWidget(button, count == 1 ? 0 : 1);
        button->show();  // a layout would only show it later, from the event loop
        FButtons.append(button);
    }
}

void TDialogLayout::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// The open dialog speaks the new language at once, measured again for its new text.
void TDialogLayout::retranslate() {
    FLabelTitle->setText(FTitle.toString());
    FLabelText->setText(FText.toString());
    // Only indices present in both lists are updated.
    for (int i = 0; i < FButtons.size() && i < FCaptions.size(); ++i)
        FButtons.at(i)->setText(FCaptions.at(i).toString());
    // A hidden dialog is measured again by Show anyway, so only a visible one is laid out again
    // here.
    if (!isVisible()) return;
    layoutPanel();
    for (QWidget* w : {FButtonLayout, static_cast<QWidget*>(FButtonPanel),
                       static_cast<QWidget*>(FPanel), static_cast<QWidget*>(this)})
        w->layout()->activate();
}

void TDialogLayout::layoutPanel() {
    // Measured at the width the labels really get, so a style with a frame cannot clip a line.
    const int inner = kDialogWidth - 2 * FPanel->frameWidth();
    // Example: with a frame width of 1, inner is kDialogWidth - 2, and both title and body text
    // get inner - 50 pixels.
    const int textWidth = inner - kTextSide - kTextSide;
    const int titleHeight = MeasureLabelTextHeight(FLabelTitle, inner - 2 * kTitleSide);
    const int textHeight = MeasureLabelTextHeight(FLabelText, textWidth);
    FLabelTitle->setFixedHeight(titleHeight + kTitleTop + kTitleBottom);
    FLabelText->setFixedHeight(textHeight + kTextBottom);
    // The panel height is the two label heights set above plus the fixed button panel, so the
    // panel fits its contents exactly.
    FPanel->setFixedHeight(titleHeight + kTitleTop + kTitleBottom + kTextBottom +
                           kButtonPanelHeight + textHeight);
}

void TDialogLayout::Show(const std::function<void()>& AProc) {
    layoutPanel();
    // Only on the step from hidden to shown is the previous focus remembered and the fade
    // restarted from 0; calling Show on an open dialog keeps both.
    if (!isVisible()) {
        QWidget* focus = QApplication::focusWidget();
        // Only a widget inside this window is remembered, so Hide never moves focus into another
        // window.
        FFocusBefore = focus != nullptr && window()->isAncestorOf(focus) ? focus : nullptr;
        FBackgroundRect->setOpacity(0.0);
        FBackgroundAnimation->stop();
        FBackgroundAnimation->start();
    }
    show();
    raise();
    // Settle the geometry now, so the box is measured and placed before anything reads it.
    for (QWidget* w : {FButtonLayout, static_cast<QWidget*>(FButtonPanel),
                       static_cast<QWidget*>(FPanel), static_cast<QWidget*>(this)})
        w->layout()->activate();
    // The first button takes keyboard focus, so Enter picks it and Tab walks on from there.
    if (!FButtons.isEmpty()) FButtons.first()->setFocus(Qt::OtherFocusReason);
    if (AProc) AProc();
}

void TDialogLayout::Hide(const std::function<void()>& AProc) {
    FBackgroundAnimation->stop();
    // Checked before hide(), since hiding moves focus out of the layer.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    // Focus goes back only if it was inside the dialog and the remembered widget is still visible.
    if (hadFocus && FFocusBefore && FFocusBefore->isVisible())
        FFocusBefore->setFocus(Qt::OtherFocusReason);
    FFocusBefore = nullptr;
    if (AProc) AProc();
}

void TDialogLayout::Call_Callback(QPushButton* sender) {
    // Hidden first, so a callback that opens another dialog reaches Show with the layer hidden and
    // gets a fresh fade and focus capture.
    Hide();
    // Taken out first: the callback may open the next dialog, which replaces FCallbackProc.
    TDialogCallback callback = std::move(FCallbackProc);
    FCallbackProc = nullptr;
    if (callback) callback(sender->property("tag").toInt());
}

bool TDialogLayout::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Every key press a button does not take ends here, so keys never reach the page
        // underneath; only Escape acts, and it closes without the callback.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) Hide();
        event->accept();
        return true;
    }
    // Accepting ShortcutOverride makes Qt deliver the key as a key press instead of firing a
    // window shortcut, and the branch above then swallows it.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Tab walks the dialog's buttons only; the page under the backdrop is out of reach.
bool TDialogLayout::focusNextPrevChild(bool next) {
    if (FButtons.isEmpty()) return true;
    int index =
        static_cast<int>(FButtons.indexOf(qobject_cast<QPushButton*>(QApplication::focusWidget())));
    const int count = static_cast<int>(FButtons.size());
    // Example with three buttons: from index 0, Tab gives 1 and Shift+Tab gives (0 + 2) % 3 = 2;
    // focus on anything else restarts at 0.
    index = index < 0 ? 0 : (index + (next ? 1 : count - 1)) % count;
    FButtons.at(index)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ShowDialog(QWidget* owner, const TText& title, const TText& text, TDialogCallback callback,
                QStringList styles, TTexts captions) {
    // With no owner, nothing is shown and the callback is dropped.
    if (owner == nullptr) return;
    // The defaults give at least one button; this "OK" is in Latin letters, unlike the translated
    // one in ShowMessageDialog.
    if (captions.isEmpty()) captions = TTexts{TText(QStringLiteral("OK"))};
    if (styles.isEmpty()) styles = QStringList{QStringLiteral("ButtonstyleSecondary")};
    TDialogLayout* layer = TDialogLayout::Of(owner);
    layer->Fill(title, text, std::move(callback), styles, captions);
    layer->Show();
}

QString FormatDialogText(const QString& text, const QStringList& args) {
    QString out;
    out.reserve(text.size());
    int next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A '%' at the very end, or one followed by anything but '%', 's' or 'd', is copied as it
        // is.
        if (c != QLatin1Char('%') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar conversion = text.at(i + 1);
        if (conversion == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
        } else if ((conversion == QLatin1Char('s') || conversion == QLatin1Char('d')) &&
                   next < args.size()) {
            // Placeholders take the args in order; once the args run out, further %s and %d stay
            // as typed. Example: "%d of %s, 50%%" with {"3", "7"} gives "3 of 7, 50%". Appended
            // args are not scanned again.
            out += args.at(next++);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void ShowMessageDialog(QWidget* owner, const TText& title, const TText& text,
                       TDialogCallback callback, TDialogKind kind, const QStringList& args) {
    // With args, formatting sits inside a TText that reruns it, so the placeholders are filled
    // into whatever translation is current each time the text is rendered.
    const TText shown = args.isEmpty() ? text : TText::Of([text, args] {
        return FormatDialogText(text.toString(), args);
    });
    const TText ok = TText::translate("TDialogLayout", "ОК");  // Cyrillic О and К
    const TText cancel = TText::translate("TDialogLayout", "Отмена");
    const QString secondary = QStringLiteral("ButtonstyleSecondary");
    const QString destructive = QStringLiteral("ButtonstyleDestructive");
    TTexts captions;
    QStringList styles;
    switch (kind) {
        case TDialogKind::dkOk:
            captions = {ok};
            styles = {secondary};
            break;
        case TDialogKind::dkOkCancel:
            captions = {ok, cancel};
            styles = {secondary, secondary};
            break;
        case TDialogKind::dkCancelDelete:
            captions = {cancel, TText::translate("TDialogLayout", "Удалить")};
            styles = {secondary, destructive};
            break;
        case TDialogKind::dkCancelClear:
            captions = {cancel, TText::translate("TDialogLayout", "Очистить")};
            styles = {secondary, destructive};
            break;
        case TDialogKind::dkCancelClose:
            captions = {cancel, TText::translate("TDialogLayout", "Закрыть")};
            styles = {secondary, destructive};
            break;
        // An unknown kind shows nothing and never calls the callback.
        default:
            return;
    }
    ShowDialog(owner, title, shown, std::move(callback), styles, captions);
}

void ShowInfoDialog(QWidget* owner, const TText& title, const TText& text,
                    const QStringList& args) {
    ShowMessageDialog(owner, title, text, nullptr, TDialogKind::dkOk, args);
}

int MeasureLabelTextHeight(const QLabel* label, int width) {
    // Zero for a missing label, an empty text or a width of zero or less.
    if (label == nullptr || label->text().isEmpty() || width <= 0) return 0;
    const QFontMetrics metrics(label->font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // The rectangle's height is only a bound tall enough never to cut the text; the flags follow
    // the label's word wrap, so the height matches how the label breaks its lines.
    return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 4), flags, label->text()).height();
}

}  // namespace tellary
