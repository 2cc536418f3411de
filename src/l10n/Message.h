#pragma once

#include <QString>
#include <QVariantList>

namespace vantorel::l10n {

// One entry of a language table: a fixed text, or a function of the read's
// arguments (in the order the accessor passes them).
class Message final {
public:
    using Format = QString (*)(const QVariantList& arguments);

    explicit Message(QString text);
    explicit Message(Format format);

    bool takesArguments() const { return m_format != nullptr; }
    QString operator()(const QVariantList& arguments = {}) const;

private:
    QString m_text;
    Format m_format = nullptr;
};

} // namespace vantorel::l10n
