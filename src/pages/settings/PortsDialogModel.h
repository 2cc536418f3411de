#pragma once

// The ports dialog: the mixed port alone, or with the four other inbound
// ports when expanded. Each field is checked whenever it changes; Submit
// checks all five, shown or hidden, and writes them in one copy; Reset asks
// first and restores the defaults.

#include "components/DialogModel.h"
#include "l10n/Localizer.h"

#include <QCoroTask>
#include <QStringList>

#include <array>
#include <optional>

namespace vantorel {

class AppController;

// Not final: QML derives from element types.
class PortsDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the Port row")
    Q_DISABLE_COPY_MOVE(PortsDialogModel)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    // The base's title again (this module's type information does not see a
    // base registered in the components module), following the language.
    Q_PROPERTY(QString heading READ heading NOTIFY languageChanged)
    // In field order: mixed, HTTP, SOCKS, redirect, transparent proxy.
    Q_PROPERTY(QStringList labels READ labels NOTIFY languageChanged)
    Q_PROPERTY(QStringList texts READ texts NOTIFY portTextsChanged)
    // One per field, empty when it passes or was not checked yet.
    Q_PROPERTY(QStringList errors READ errors NOTIFY errorsChanged)

public:
    static constexpr int kFieldCount = 5;

    // The texts start as the stored ports.
    explicit PortsDialogModel(AppController& controller, QObject* parent = nullptr);
    ~PortsDialogModel() override;

    QUrl view() const override;

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QString heading() const;
    QStringList labels() const;
    QStringList texts() const;
    QStringList errors() const;

    // The check of one field against the texts of all five: empty, not a
    // whole number, outside 1024..49151 (0, off, passes in the four extra
    // fields), then the same port as another field (zeros never clash).
    static std::optional<QString> validatePortField(int field, const std::array<QString, kFieldCount>& texts);

    Q_INVOKABLE void edit(int field, const QString& text);
    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void reset();

    QCoro::Task<> resetPorts();

Q_SIGNALS:
    void expandedChanged();
    void languageChanged();
    void portTextsChanged();
    void errorsChanged();

private:
    void setError(int field, const QString& error);

    AppController* m_controller;
    l10n::Localizer m_localizer;
    bool m_expanded = false;
    std::array<QString, kFieldCount> m_texts;
    std::array<QString, kFieldCount> m_errors;
};

} // namespace vantorel
