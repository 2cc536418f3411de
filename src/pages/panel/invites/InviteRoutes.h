#pragma once

#include <QUrl>

namespace vantorel {

// The view of the invites page, pushed on the root navigator.
QUrl invitesPageSource();

} // namespace vantorel
