/*
 * Ties a settings model to its engine's app controller and runs the dialogs and editor pages its
 * rows open. The controller is looked up when the QML element is complete, and attaching it is
 * what calls the derived model's subscribe. Until then container() gives null, so derived code has
 * to check it. The dialog and editor helpers are coroutines that build their content, show it and
 * hand back the awaited result.
 */
#include "pages/settings/SettingsPageModel.h"

#include "components/Dialogs.h"
#include "components/InputDialogModel.h"
#include "components/OptionsDialogModel.h"
#include "components/Sheets.h"
#include "pages/settings/SettingsPageServices.h"
#include "store/AppController.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace vantorel {

SettingsPageModel::SettingsPageModel(QObject* parent)
    : QObject(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &SettingsPageModel::languageChanged);
}

SettingsPageModel::~SettingsPageModel() = default;

void SettingsPageModel::componentComplete()
{
    // Without an engine or an installed controller the model stays unattached, and a later call of
    // attach can still bind it.
    if (AppController* found = settingsPageController(qmlEngine(this)))
        attach(*found);
}

void SettingsPageModel::attach(AppController& controller)
{
    if (m_controller)
        return;
    // Stored before subscribe runs: a subscribe that emits change signals makes listeners read the
    // getters, and these may go through container().
    m_controller = &controller;
    subscribe(controller.container());
}

ProviderContainer* SettingsPageModel::container() const
{
    return m_controller ? &m_controller->container() : nullptr;
}

QCoro::Task<QVariant> SettingsPageModel::chooseOption(
    QString title, QVariantList options, QVariant current, QStringList labels)
{
    auto* dialog = new OptionsDialogModel;
    dialog->setTitle(title);
    dialog->setOptions(options);
    if (!labels.isEmpty())
        dialog->setLabels(labels);
    dialog->setValue(current);
    QCoro::Task<QVariant> shown = showAppDialog(dialog);
    const QVariant chosen = co_await std::move(shown);
    co_return chosen;
}

QCoro::Task<QVariant> SettingsPageModel::askText(QString title, QString value, validation::Validator rule,
    std::optional<QString> resetValue, QString suffix)
{
    auto* dialog = new InputDialogModel;
    dialog->setTitle(title);
    dialog->setValue(value);
    dialog->setSuffixText(suffix);
    dialog->setResetText(std::move(resetValue));
    dialog->setRule(std::move(rule));
    dialog->setValidateMode(InputDialogModel::ValidateMode::OnUserInteraction);
    QCoro::Task<QVariant> shown = showAppDialog(dialog);
    const QVariant text = co_await std::move(shown);
    co_return text;
}

QCoro::Task<QVariant> SettingsPageModel::openEditor(QQmlComponent* page, QVariantMap properties)
{
    if (!page)
        co_return QVariant();
    // A component can have no creation context, and the new page then takes the context of this
    // model.
    QQmlContext* context = page->creationContext() ? page->creationContext() : qmlContext(this);
    auto* content = qobject_cast<QQuickItem*>(page->createWithInitialProperties(properties, context));
    // A failed creation answers with an invalid QVariant, the same as having no component at all.
    if (!content) {
        qWarning("Editor page failed: %s", qPrintable(page->errorString()));
        co_return QVariant();
    }
    QCoro::Task<QVariant> shown = showAsPage(content);
    const QVariant result = co_await std::move(shown);
    co_return result;
}

} // namespace vantorel
