#pragma once

#include "kit/list_helpers.h"
#include "shell/navigation_actions.h"

#include <QString>

#include <functional>

class QWidget;

// What a report's row does with its View and Print actions: opens a fresh screen of the record as `recordOf` reads
// it, `View` for the view action and `Document` for the print action; any other action does nothing.
// (`report.rowAction = ReportRowActions::viewAndPrint<PoView, PoPdfReport>(viewAction, printAction, &orderOf)`.)
namespace ReportRowActions {
template<typename View, typename Document, typename ReadRecord>
std::function<void(QWidget *, const Row &, const QString &)> viewAndPrint(const QString &viewAction,
                                                                           const QString &printAction,
                                                                           ReadRecord recordOf)
{
    return [viewAction, printAction, recordOf](QWidget *context, const Row &row, const QString &action) {
        if (action == viewAction)
            openFresh<View>(context, recordOf(row));
        else if (action == printAction)
            openFresh<Document>(context, recordOf(row));
    };
}
} // namespace ReportRowActions
