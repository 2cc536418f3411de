#pragma once

#include "components/Validation.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// A field rule that QML can hand to a dialog: one of the shared rules with
// the field's label, or a C++ rule set by the page's view model.
// Not final: QML makes its creatable types by deriving from them.
class TextValidator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(TextValidator)
    Q_PROPERTY(Rule rule READ rule WRITE setRule NOTIFY changed)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    // Texts that count as taken for the `exists` rule.
    Q_PROPERTY(QStringList existing READ existing WRITE setExisting NOTIFY changed)

public:
    enum class Rule {
        None,
        NotEmpty, // emptyTip
        Url, // emptyTip, then urlTip
        Number, // emptyTip, then numberTip for anything but a whole number
        Port, // as Number, then portTip outside 1024..49151
        Unique, // emptyTip, then existsTip for a text in `existing`
    };
    Q_ENUM(Rule)

    explicit TextValidator(QObject* parent = nullptr);

    Rule rule() const { return m_rule; }
    void setRule(Rule rule);
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QStringList existing() const { return m_existing; }
    void setExisting(const QStringList& existing);
    // Takes the place of the rule.
    void setCustom(validation::Validator custom);

    std::optional<QString> validate(const QString& text) const;
    // The error text, empty when the text passes.
    Q_INVOKABLE QString errorFor(const QString& text) const { return validate(text).value_or(QString()); }

Q_SIGNALS:
    void changed();

private:
    Rule m_rule = Rule::None;
    QString m_label;
    QStringList m_existing;
    validation::Validator m_custom;
};

} // namespace vantorel
