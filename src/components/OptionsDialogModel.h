#pragma once

#include "components/DialogModel.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

namespace vantorel {

// The choice of one option: choosing a row closes with that option.
// Not final: QML makes its creatable types by deriving from them.
class OptionsDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(OptionsDialogModel)
    Q_PROPERTY(QVariantList options READ options WRITE setOptions NOTIFY changed)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY changed)
    // What the rows show: the text builder's labels, else each option as text.
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)

public:
    explicit OptionsDialogModel(QObject* parent = nullptr);

    QVariantList options() const { return m_options; }
    void setOptions(const QVariantList& options);
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    QStringList labels() const;
    void setLabels(const QStringList& labels);
    void setTextBuilder(const std::function<QString(const QVariant&)>& textBuilder);
    int currentIndex() const;
    QUrl view() const override { return componentsView("OptionsDialog.qml"); }

    Q_INVOKABLE void choose(int index);

Q_SIGNALS:
    void changed();

private:
    QVariantList m_options;
    QVariant m_value;
    QStringList m_labels;
};

} // namespace vantorel
