#pragma once

#include "components/DialogModel.h"
#include "components/TextValidator.h"

#include <QPointer>

#include <optional>

namespace vantorel {

// The one-field dialog: closes with the text on Submit when the field
// validates, with the reset value on Reset.
// Not final: QML makes its creatable types by deriving from them.
class InputDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(InputDialogModel)
    // The text the dialog opens with.
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString suffixText READ suffixText WRITE setSuffixText NOTIFY changed)
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText WRITE setHintText NOTIFY changed)
    // None (undefined) when the dialog offers no Reset.
    Q_PROPERTY(QVariant resetValue READ resetValue WRITE setResetValue NOTIFY valueChanged)
    Q_PROPERTY(bool showReset READ showReset NOTIFY valueChanged)
    Q_PROPERTY(vantorel::TextValidator* validator READ validator WRITE setValidator NOTIFY changed)
    Q_PROPERTY(ValidateMode validateMode READ validateMode WRITE setValidateMode NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    enum class ValidateMode { OnUserInteraction, OnUnfocus };
    Q_ENUM(ValidateMode)

    explicit InputDialogModel(QObject* parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString& value);
    QString text() const { return m_text; }
    QString suffixText() const { return m_suffixText; }
    void setSuffixText(const QString& text);
    QString labelText() const { return m_labelText; }
    void setLabelText(const QString& text);
    QString hintText() const { return m_hintText; }
    void setHintText(const QString& text);
    QVariant resetValue() const { return m_resetValue ? QVariant(*m_resetValue) : QVariant(); }
    void setResetValue(const QVariant& value);
    void setResetText(std::optional<QString> value);
    bool showReset() const { return m_resetValue && *m_resetValue != m_value; }
    TextValidator* validator() const { return m_validator; }
    void setValidator(TextValidator* validator);
    // A rule of C++ code (a page's own check); takes the place of `validator`.
    void setRule(validation::Validator rule);
    ValidateMode validateMode() const { return m_mode; }
    void setValidateMode(ValidateMode mode);
    QString errorText() const { return m_errorText; }

    QUrl view() const override { return componentsView("InputDialog.qml"); }

    // The user changed the field.
    Q_INVOKABLE void edit(const QString& text);
    // The field lost the focus.
    Q_INVOKABLE void leaveField();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void valueChanged();
    void textChanged();
    void changed();
    void errorTextChanged();

private:
    std::optional<QString> check(const QString& text) const;
    bool validateNow();

    QString m_value;
    QString m_text;
    QString m_suffixText;
    QString m_labelText;
    QString m_hintText;
    std::optional<QString> m_resetValue;
    QPointer<TextValidator> m_validator;
    validation::Validator m_rule;
    ValidateMode m_mode = ValidateMode::OnUserInteraction;
    QString m_errorText;
};

} // namespace vantorel
