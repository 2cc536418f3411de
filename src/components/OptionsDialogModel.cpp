/*
 * Keeps the options, the current value and the row labels of a choice dialog. Labels are stored
 * apart from the options and matched by position, so options must be set before a text builder is
 * applied. choose() closes the dialog with the option itself, not its label.
 */
#include "components/OptionsDialogModel.h"

namespace vantorel {

OptionsDialogModel::OptionsDialogModel(QObject* parent)
    : DialogModel(parent)
{
}

void OptionsDialogModel::setOptions(const QVariantList& options)
{
    m_options = options;
    Q_EMIT changed();
}

void OptionsDialogModel::setValue(const QVariant& value)
{
    m_value = value;
    Q_EMIT changed();
}

QStringList OptionsDialogModel::labels() const
{
    // Stored labels count only if there is one per option: with three options and two labels, all
    // three rows fall back to toString().
    if (m_labels.size() == m_options.size())
        return m_labels;
    QStringList labels;
    for (const QVariant& option : m_options)
        labels.append(option.toString());
    return labels;
}

void OptionsDialogModel::setLabels(const QStringList& labels)
{
    m_labels = labels;
    Q_EMIT changed();
}

void OptionsDialogModel::setTextBuilder(const std::function<QString(const QVariant&)>& textBuilder)
{
    QStringList labels;
    for (const QVariant& option : std::as_const(m_options))
        labels.append(textBuilder(option));
    setLabels(labels);
}

int OptionsDialogModel::currentIndex() const
{
    // Gives -1 when the value is not among the options, and the first match when it occurs twice.
    return int(m_options.indexOf(m_value));
}

void OptionsDialogModel::choose(int index)
{
    // An index outside the list leaves the dialog open.
    if (index < 0 || index >= m_options.size())
        return;
    finish(m_options.at(index));
}

} // namespace vantorel
