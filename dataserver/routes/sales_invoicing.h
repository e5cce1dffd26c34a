#pragma once

#include <QStringList>

struct RequestContext;

// The order numbers the stored sales invoices name, each once in the order first stored. An invoice row's
// `orderNo` holds every number the invoice was raised against, joined by ", " (sales orders, or pending orders in
// the pending order mode), so each is read on its own.
QStringList invoicedOrderNumbers(RequestContext &context);
