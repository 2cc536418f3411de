/*
 * Turns the tap on a list row into a dialog or a page and hands the answer back as a signal.
 * activate() starts the coroutine run() of the base class, which awaits the subclass's open() and
 * then passes the result to its deliver(). The subclasses differ in the model or sheet they build
 * from their properties, which are read when it opens.
 */
#include "components/ListItemDelegates.h"

#include "components/Dialogs.h"
#include "components/InputDialogModel.h"
#include "components/OptionsDialogModel.h"
#include "components/OverlayStack.h"
#include "components/Sheets.h"
#include "components/TextValidator.h"

#include <QJSEngine>
#include <QQmlComponent>

namespace vantorel {

ListItemDelegate::ListItemDelegate(QObject* parent)
    : QObject(parent)
{
}

void ListItemDelegate::setStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT stackChanged();
}

void ListItemDelegate::activate()
{
    if (m_open)
        return;
    m_open = true;
    // The returned task is dropped and the coroutine goes on by itself, so run() has to check
    // whether this object still exists.
    run();
}

QCoro::Task<> ListItemDelegate::run()
{
    QPointer<ListItemDelegate> self(this);
    // m_stack turns null when its stack is destroyed, so the app-wide stack also steps in then.
    OverlayStack* stack = m_stack ? m_stack.data() : OverlayStack::app();
    QVariant result;
    try {
        result = co_await open(stack);
    } catch (...) {
        // A failure ends like a dismissed dialog: the result is an invalid QVariant, and m_open is
        // still cleared below.
        result = QVariant();
    }
    // The row may have gone while its dialog was open.
    if (!self)
        co_return;
    // Cleared before deliver(), so that a handler of the signal can call activate() again at once.
    m_open = false;
    deliver(result);
}

ListItemInputDelegate::ListItemInputDelegate(QObject* parent)
    : ListItemDelegate(parent)
{
}

void ListItemInputDelegate::setValidator(TextValidator* validator)
{
    m_validator = validator;
    Q_EMIT fieldsChanged();
}

QCoro::Task<QVariant> ListItemInputDelegate::open(OverlayStack* stack)
{
    auto* dialog = new InputDialogModel();
    dialog->setTitle(m_title);
    dialog->setValue(m_value);
    dialog->setSuffixText(m_suffixText);
    dialog->setResetValue(m_resetValue);
    dialog->setValidator(m_validator);
    dialog->setValidateMode(InputDialogModel::ValidateMode::OnUserInteraction);
    co_return co_await showAppDialog(dialog, true, stack);
}

ListItemOptionsDelegate::ListItemOptionsDelegate(QObject* parent)
    : ListItemDelegate(parent)
{
}

QCoro::Task<QVariant> ListItemOptionsDelegate::open(OverlayStack* stack)
{
    auto* dialog = new OptionsDialogModel();
    dialog->setTitle(m_title);
    dialog->setOptions(m_options);
    dialog->setValue(m_value);
    QJSEngine* engine = qjsEngine(this);
    if (m_textBuilder.isCallable() && engine) {
        QJSValue builder = m_textBuilder;
        // Capturing the local builder by reference works because setTextBuilder() calls the
        // function during this call and keeps only the strings. It runs over the options already
        // set, so setOptions() has to come first.
        dialog->setTextBuilder([&builder, engine](const QVariant& option) {
            return builder.call({ engine->toScriptValue(option) }).toString();
        });
    }
    co_return co_await showAppDialog(dialog, true, stack);
}

ListItemOpenDelegate::ListItemOpenDelegate(QObject* parent)
    : ListItemDelegate(parent)
{
}

QCoro::Task<QVariant> ListItemOpenDelegate::open(OverlayStack* stack)
{
    // Without a page nothing opens, yet run() still delivers the empty result.
    if (!m_page)
        co_return QVariant();
    ResponsiveSheetProps props;
    if (m_sheetWidth > 0)
        props.width = m_sheetWidth;
    props.blur = m_blur;
    props.asPage = true;
    QQmlComponent* page = m_page;
    co_return co_await openResponsiveSheet(page, props, stack);
}

} // namespace vantorel
