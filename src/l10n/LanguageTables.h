#pragma once

#include "l10n/Message.h"

#include <QHash>

namespace vantorel::l10n {

// The message maps of the four languages, generated from src/l10n/data.
QHash<QString, Message> buildEnMessages();
QHash<QString, Message> buildZhCnMessages();
QHash<QString, Message> buildJaMessages();
QHash<QString, Message> buildRuMessages();

} // namespace vantorel::l10n
