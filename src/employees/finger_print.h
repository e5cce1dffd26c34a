#pragma once

#include <QWidget>

class EntryForm;
class PaginatedDataTable;

// The form of one fingerprint device: its ID, name and IP address, each required. It stores nothing yet.
class FingerPrint : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "finger_print_entry";
    explicit FingerPrint(QWidget *parent = nullptr);
    EntryForm *form() const { return m_form; }

private:
    EntryForm *m_form = nullptr;
};

// The register of fingerprint devices: its heading row and one empty row; it lists nothing yet.
class FPDeviceReport : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto route = "fb_device_report";
    explicit FPDeviceReport(QWidget *parent = nullptr);
    PaginatedDataTable *table() const { return m_table; }

private:
    PaginatedDataTable *m_table = nullptr;
};
