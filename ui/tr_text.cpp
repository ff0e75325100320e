#include "ui/tr_text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace tellary {
namespace {

// Qt hands QEvent::LanguageChange from a widget to all its children, widgets or not, but a
// plain object does not hand it on. Whatever keeps a text therefore lives beside the nearest
// widget: the target itself, or the widget that owns an action or a page object.
QObject* EventHome(QObject* target) {
    for (QObject* o = target; o != nullptr; o = o->parent())
        if (o->isWidgetType()) return o;
    return nullptr;
}

class TLanguageListener : public QObject {
public:
    TLanguageListener(QObject* home, QObject* watched) : QObject(home), FWatched(watched) {
        if (watched != home) connect(watched, &QObject::destroyed, this, &QObject::deleteLater);
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange && FWatched && !FRetired) retranslate();
        return QObject::event(event);
    }

    bool Retired() const { return FRetired; }
    // Deleted later (it may be inside the loop that hands the event on); never found again.
    void Retire() {
        FRetired = true;
        deleteLater();
    }

protected:
    virtual void retranslate() = 0;

    QPointer<QObject> FWatched;

private:
    bool FRetired = false;
};

// One translatable property of one object.
class TPropertyKeeper final : public TLanguageListener {
public:
    TPropertyKeeper(QObject* home, QObject* target, QByteArray property)
        : TLanguageListener(home, target), FProperty(std::move(property)) {}

    bool Keeps(const QObject* target, const QByteArray& property) const {
        return !Retired() && FWatched == target && FProperty == property;
    }

    void Set(const TText& text) {
        FText = text;
        FShown = FText.toString();
        FWatched->setProperty(FProperty.constData(), FShown);
    }

protected:
    void retranslate() override {
        // Someone else has put another text there since: theirs stands.
        if (FWatched->property(FProperty.constData()).toString() != FShown) {
            Retire();
            return;
        }
        Set(FText);
    }

private:
    QByteArray FProperty;
    TText FText;
    QString FShown;
};

class TItemKeeper final : public TLanguageListener {
public:
    TItemKeeper(QComboBox* box, TTexts texts)
        : TLanguageListener(box, box), FTexts(std::move(texts)) {}

    static TItemKeeper* Of(QComboBox* box) {
        for (QObject* child : box->children())
            if (auto* keeper = dynamic_cast<TItemKeeper*>(child); keeper && !keeper->Retired())
                return keeper;
        return nullptr;
    }

    // Entries the box has get their texts (their data and the choice stay); missing ones are
    // added, as addItems would.
    void Fill(QComboBox* box) {
        FShown.clear();
        for (const TText& text : FTexts) FShown << text.toString();
        for (int i = 0; i < FShown.size(); ++i) {
            if (i < box->count())
                box->setItemText(i, FShown.at(i));
            else
                box->addItem(FShown.at(i));
        }
    }

protected:
    void retranslate() override {
        auto* box = static_cast<QComboBox*>(FWatched.data());
        QStringList now;
        for (int i = 0; i < box->count() && i < FShown.size(); ++i) now << box->itemText(i);
        if (now != FShown) {  // the entries were replaced by other means
            Retire();
            return;
        }
        Fill(box);
    }

private:
    TTexts FTexts;
    QStringList FShown;
};

class TCallbackListener final : public TLanguageListener {
public:
    TCallbackListener(QObject* home, QObject* watched, std::function<void()> callback)
        : TLanguageListener(home, watched), FCallback(std::move(callback)) {}

protected:
    void retranslate() override { FCallback(); }

private:
    std::function<void()> FCallback;
};

}  // namespace

TText::TText(const QString& fixed) : FFixed(fixed) {}
TText::TText(QString&& fixed) : FFixed(std::move(fixed)) {}

TText TText::translate(const char* context, const char* source, const char* disambiguation, int n) {
    return Of([=] { return QCoreApplication::translate(context, source, disambiguation, n); });
}

TText TText::Source(const char* context, std::string source) {
    return Of([context, source = std::move(source)] {
        return QCoreApplication::translate(context, source.c_str());
    });
}

TText TText::Of(std::function<QString()> make) {
    TText text;
    text.FMake = std::make_shared<const std::function<QString()>>(std::move(make));
    return text;
}

TText TText::arg(const TText& a) const {
    if (!FMake && !a.FMake) return TText(FFixed.arg(a.FFixed));
    return Of([self = *this, a] { return self.toString().arg(a.toString()); });
}

TText TText::arg(const TText& a, const TText& b) const {
    if (!FMake && !a.FMake && !b.FMake) return TText(FFixed.arg(a.FFixed, b.FFixed));
    return Of([self = *this, a, b] { return self.toString().arg(a.toString(), b.toString()); });
}

TText operator+(const TText& a, const TText& b) {
    if (!a.FMake && !b.FMake) return TText(a.FFixed + b.FFixed);
    return TText::Of([a, b] { return a.toString() + b.toString(); });
}

QString TText::toString() const { return FMake ? (*FMake)() : FFixed; }

void SetTextProperty(QObject* target, const char* property, const TText& text) {
    if (target == nullptr) return;
    QObject* home = EventHome(target);
    if (home == nullptr) {  // nothing would tell it of a change: set it once
        target->setProperty(property, text.toString());
        return;
    }
    const QByteArray name(property);
    TPropertyKeeper* keeper = nullptr;
    // The plain cast would take any object for a keeper: these classes have no meta-object.
    for (QObject* child : home->children())
        if (auto* existing = dynamic_cast<TPropertyKeeper*>(child);
            existing != nullptr && existing->Keeps(target, name))
            keeper = existing;
    if (keeper == nullptr) keeper = new TPropertyKeeper(home, target, name);
    keeper->Set(text);
}

void SetItemTexts(QComboBox* box, const TTexts& texts) {
    if (box == nullptr) return;
    if (TItemKeeper* old = TItemKeeper::Of(box)) old->Retire();
    auto* keeper = new TItemKeeper(box, texts);
    keeper->Fill(box);
}

void OnLanguageChange(QObject* owner, std::function<void()> retranslate) {
    if (owner == nullptr) return;
    QObject* home = EventHome(owner);
    if (home == nullptr) return;
    new TCallbackListener(home, owner, std::move(retranslate));
}

}  // namespace tellary
