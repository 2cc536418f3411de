#pragma once

#include <QUrl>

namespace vantorel {

// The views of the ticket pages, pushed on the root navigator.
QUrl ticketsPageSource();
QUrl newTicketPageSource();
QUrl ticketDetailPageSource();

} // namespace vantorel
