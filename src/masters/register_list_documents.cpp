#include "masters/register_list_documents.h"

#include "platform/font_provider.h"
#include "records/record_keys.h"

namespace {

using ListStyles::builderDefault;
using ListStyles::crimson;
using ListStyles::crimsonSemiBold;

} // namespace

// The four lists side by side: what each shows, how many rows a page takes, its page, letterhead, footer and type.
const ListLayout &customerListLayout()
{
    static const ListLayout layout{
        .pageTitle = QStringLiteral("Customer Report"),
        .documentTitle = QStringLiteral("Customer Details Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No")),
                    ListColumn::text(QStringLiteral("Customer Code"), RecordKeys::custCode),
                    ListColumn::text(QStringLiteral("Customer/Company Name"), RecordKeys::custName),
                    ListColumn::text(QStringLiteral("Address"), RecordKeys::custAddress),
                    ListColumn::text(QStringLiteral("Customer Mobile"), RecordKeys::custMobile),
                    ListColumn::text(QStringLiteral("GSTIN"), RecordKeys::gstin)},
        .firstPageRows = 10,
        .laterPageRows = 12,
        .alwaysA4Landscape = true,
        .letterhead = LetterheadSize::Regular,
        .footer = FooterKind::Landscape,
        .needsCrimsonText = true,
        .titleStyle = crimson(14, true),
        .headingStyle = crimson(9, true),
        .cellStyle = crimson(9, false, crimsonSemiBold),
        .frameFactor = 0.5,
        .firstPageAddend = 300,
        .laterPageAddend = 440,
        .fileName = QStringLiteral("customer_report.pdf"),
    };
    return layout;
}

// The supplier list is laid out as the customer list, with its own columns and a smaller type.
const ListLayout &supplierListLayout()
{
    static const ListLayout layout = [] {
        ListLayout l = customerListLayout();
        l.pageTitle = QStringLiteral("Supplier Report");
        l.documentTitle = QStringLiteral("Supplier Report");
        l.columns = {ListColumn::serial(QStringLiteral("S.No")),
                     ListColumn::text(QStringLiteral("Supplier Code"), QStringLiteral("supCode")),
                     ListColumn::text(QStringLiteral("Supplier/Company Name"), QStringLiteral("supName")),
                     ListColumn::text(QStringLiteral("              Address              "), QStringLiteral("supAddress")),
                     ListColumn::text(QStringLiteral("Supplier Mobile"), QStringLiteral("supMobile"))};
        l.headingStyle = crimson(8, true);
        l.cellStyle = crimson(8, false, crimsonSemiBold);
        l.fileName = QStringLiteral("supplier_report.pdf");
        return l;
    }();
    return layout;
}

const ListLayout &machineListLayout()
{
    static const ListLayout layout = ListLooks::crimsonRegular({
        .pageTitle = QStringLiteral("Machine Report"),
        .documentTitle = QStringLiteral("Machine Report"),
        .columns = {ListColumn::serial(QStringLiteral("S.No"), 50),
                    ListColumn::date(QStringLiteral("    Date    "), QStringLiteral("date"), 70),
                    ListColumn::text(QStringLiteral("Machine Model"), QStringLiteral("machineModel"), 90),
                    ListColumn::text(QStringLiteral("Machine Name"), QStringLiteral("machineName"), 90),
                    ListColumn::text(QStringLiteral("Machine Supplier Name"), QStringLiteral("machineSupName"), 90),
                    ListColumn::date(QStringLiteral("Date of purchcase"), QStringLiteral("purchaseDate"), 80),
                    ListColumn::date(QStringLiteral("Warranty Date"), QStringLiteral("warrantyDate"), 80)},
        .firstPageRows = 18,
        .laterPageRows = 21,
        .alwaysA4Landscape = false,
        .footer = FooterKind::Portrait,
        .fileName = QStringLiteral("machine_report.pdf"),
    });
    return layout;
}

const ListLayout &productListLayout()
{
    static const ListLayout layout = ListLooks::builderSmaller({
        .pageTitle = QStringLiteral("Product Report PDF"),
        .documentTitle = QStringLiteral("Product Report"),
        .columns = {ListColumn::serial(QStringLiteral("      S.No")),
                    ListColumn::date(QStringLiteral("Date"), QStringLiteral("date")),
                    ListColumn::text(QStringLiteral("Product Code"), QStringLiteral("prodCode")),
                    ListColumn::text(QStringLiteral("Product Name"), QStringLiteral("prodName"))},
        .firstPageRows = 19,
        .laterPageRows = 23,
        .alwaysA4Landscape = false,
        .footer = std::nullopt,
        .fileName = QStringLiteral("product_report.pdf"),
    });
    return layout;
}
