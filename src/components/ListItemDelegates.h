#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "components/OverlayStack.h"
#include "components/TextValidator.h"

#include <QCoroTask>

class QQmlComponent;

namespace vantorel {

// What a ListItem's tap runs when the row holds one of the dialog or page
// delegates: a dialog or a page opens and its answer goes to the delegate's
// signal. The answer of a dismissed dialog (none) is passed on too.
class ListItemDelegate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use one of the list-item delegates")
    Q_DISABLE_COPY_MOVE(ListItemDelegate)
    // Where the dialog or page opens; the app-wide overlay stack when unset.
    Q_PROPERTY(vantorel::OverlayStack* stack READ stack WRITE setStack NOTIFY stackChanged)

public:
    explicit ListItemDelegate(QObject* parent = nullptr);

    OverlayStack* stack() const { return m_stack; }
    void setStack(OverlayStack* stack);

    // Opens the dialog or page; a second tap while it is open does nothing.
    Q_INVOKABLE void activate();

Q_SIGNALS:
    void stackChanged();

protected:
    virtual QCoro::Task<QVariant> open(OverlayStack* stack) = 0;
    virtual void deliver(const QVariant& result) = 0;

private:
    QCoro::Task<> run();

    QPointer<OverlayStack> m_stack;
    bool m_open = false;
};

// Opens the one-field input dialog; `changed` gets the text, or none.
// Not final: QML makes its creatable types by deriving from them.
class ListItemInputDelegate : public ListItemDelegate {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ListItemInputDelegate)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY fieldsChanged)
    Q_PROPERTY(QString value MEMBER m_value NOTIFY fieldsChanged)
    Q_PROPERTY(QString suffixText MEMBER m_suffixText NOTIFY fieldsChanged)
    // None (undefined) when the dialog offers no Reset.
    Q_PROPERTY(QVariant resetValue MEMBER m_resetValue NOTIFY fieldsChanged)
    Q_PROPERTY(vantorel::TextValidator* validator READ validator WRITE setValidator NOTIFY fieldsChanged)

public:
    explicit ListItemInputDelegate(QObject* parent = nullptr);
    TextValidator* validator() const { return m_validator; }
    void setValidator(TextValidator* validator);

Q_SIGNALS:
    void fieldsChanged();
    void changed(const QVariant& result);

protected:
    QCoro::Task<QVariant> open(OverlayStack* stack) override;
    void deliver(const QVariant& result) override { Q_EMIT changed(result); }

private:
    QString m_title;
    QString m_value;
    QString m_suffixText;
    QVariant m_resetValue;
    QPointer<TextValidator> m_validator;
};

// Opens the options dialog; `changed` gets the chosen option, or none.
// Not final: QML makes its creatable types by deriving from them.
class ListItemOptionsDelegate : public ListItemDelegate {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ListItemOptionsDelegate)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY fieldsChanged)
    Q_PROPERTY(QVariantList options MEMBER m_options NOTIFY fieldsChanged)
    Q_PROPERTY(QVariant value MEMBER m_value NOTIFY fieldsChanged)
    // A function from an option to its label; each option as text without it.
    Q_PROPERTY(QJSValue textBuilder READ textBuilder WRITE setTextBuilder NOTIFY fieldsChanged)

public:
    explicit ListItemOptionsDelegate(QObject* parent = nullptr);
    QJSValue textBuilder() const { return m_textBuilder; }
    void setTextBuilder(const QJSValue& builder)
    {
        m_textBuilder = builder;
        Q_EMIT fieldsChanged();
    }

Q_SIGNALS:
    void fieldsChanged();
    void changed(const QVariant& result);

protected:
    QCoro::Task<QVariant> open(OverlayStack* stack) override;
    void deliver(const QVariant& result) override { Q_EMIT changed(result); }

private:
    QString m_title;
    QVariantList m_options;
    QVariant m_value;
    QJSValue m_textBuilder;
};

// Opens the page made from `page` as a page above the current one (also on
// the wide layout: rows open sub-pages); `result` gets what it closes with.
// Not final: QML makes its creatable types by deriving from them.
class ListItemOpenDelegate : public ListItemDelegate {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ListItemOpenDelegate)
    Q_PROPERTY(QQmlComponent* page MEMBER m_page NOTIFY fieldsChanged)
    // The side sheet's maximum width; 0 for the default.
    Q_PROPERTY(double sheetWidth MEMBER m_sheetWidth NOTIFY fieldsChanged)
    Q_PROPERTY(bool blur MEMBER m_blur NOTIFY fieldsChanged)

public:
    explicit ListItemOpenDelegate(QObject* parent = nullptr);

Q_SIGNALS:
    void fieldsChanged();
    void result(const QVariant& result);

protected:
    QCoro::Task<QVariant> open(OverlayStack* stack) override;
    void deliver(const QVariant& value) override { Q_EMIT result(value); }

private:
    QPointer<QQmlComponent> m_page;
    double m_sheetWidth = 0;
    bool m_blur = true;
};

} // namespace vantorel
